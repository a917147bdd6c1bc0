// A host that counts rendered bytes and types Enter whenever it is waited on.
#include "bench/listing_schedule.h"

#include "bench/program_screens.h"
#include "bbs/drop_file.h"
#include "console/termination.h"
#include "host/host.h"
#include "host/host_file.h"
#include "terminal/renderer.h"
#include "listing/request_list.h"

namespace bench {

namespace {

constexpr terminal::KeyEvent kEnter{13, 0x1C};

class EnterAtEveryWait : public host::Host {
 public:
  EnterAtEveryWait() : renderer_(xterm_profile()) { out_ = renderer_.start(); }

  bool input_is_terminal() const override { return true; }
  bool output_is_terminal() const override { return true; }
  void draw(const terminal::Frame& frame) override { renderer_.render(frame, out_); }
  void write_plain(std::string_view bytes) override { out_ += bytes; }
  void beep() override { out_ += '\a'; }
  void flush() override {
    schedule.total_bytes += out_.size();
    out_.clear();
  }
  // A real wait gets Enter; a look finds nothing waiting, as on a terminal
  // where the next Enter comes only once the screen is out.
  host::InputEvent wait_input(std::optional<terminal::TimePoint> deadline) override {
    flush();
    if (deadline) return host::InputEvent{host::InputKind::Timeout, {}, 0};
    schedule.waits.push_back(schedule.total_bytes);
    return host::InputEvent{host::InputKind::Key, kEnter, 0};
  }
  void discard_typeahead() override {}
  terminal::TimePoint now() const override { return terminal::Clock::now(); }
  host::FileSystem& files() override { return files_; }
  void finish() override {
    if (finished_) return;
    finished_ = true;
    out_ += renderer_.finish();
    flush();
  }

  ListingSchedule schedule;

 private:
  terminal::Renderer renderer_;
  host::PosixFileSystem files_;
  std::string out_;
  bool finished_ = false;
};

}  // namespace

ListingSchedule listing_schedule(const BbsHome& home) {
  EnterAtEveryWait host;
  std::vector<std::string> environment = home.environment();
  const bbs::DropFileReading drop_file = bbs::read_named_drop_file(host.files(), environment);
  console::run_program(host, listing::kIdentity, {"2"}, environment,
                       [&drop_file](console::Console& console) { listing::run_vorlesk(console, drop_file); });
  host.finish();
  return host.schedule;
}

}  // namespace bench
