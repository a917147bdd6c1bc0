// Several nodes at once: callers on fifty nodes placing their requests at the
// same moment all keep their lines, whole and distinct; the sysop's list,
// read while a caller appends, shows only whole lines.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability_support.h"
#include "tests/support/pipe_run.h"

namespace e2e::reliability {
namespace {

constexpr int kNodes = 50;

// A request of node `node` whose line is long enough (more than one
// 512-byte buffer) that two appenders could interleave within it.
struct NodeRequest {
  std::string file_name;
  std::string description;
  std::string mailbox;
  std::string line() const { return request_line(file_name, description, mailbox); }
};

NodeRequest request_of(int node) {
  std::string tag = "N" + std::to_string(node);
  char fill = static_cast<char>('A' + node % 26);
  return NodeRequest{tag + ".ZIP", tag + " " + std::string(250, fill), tag + " " + std::string(250, fill)};
}

// The file's lines, each with its CR LF; what follows the last line end
// (a part line) is the last element, without one.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(at));
      break;
    }
    lines.push_back(bytes.substr(at, end + 2 - at));
    at = end + 2;
  }
  return lines;
}

TEST(Nodes, FiftyRequestsPlacedAtOnceAreFiftyWholeDistinctLines) {
  BbsHome home;
  const std::string first = request_line("FIRST.ZIP", "there before", "SYSOP");
  home.write_request_bytes(first + "\x1a");

  std::vector<std::unique_ptr<PipedChild>> nodes;
  for (int node = 0; node < kNodes; ++node) nodes.push_back(std::make_unique<PipedChild>(home.run(VORLINDE_PATH)));
  // Every node waits at its first prompt; then all get their answers at once.
  for (auto& node : nodes) ASSERT_TRUE(node->wait_for_output(" File Name: ")) << node->output();
  for (int node = 0; node < kNodes; ++node) {
    NodeRequest request = request_of(node);
    nodes[static_cast<std::size_t>(node)]->send(form_answers(request.file_name, request.description, request.mailbox));
  }
  for (auto& node : nodes) node->close_input();
  for (auto& node : nodes) {
    std::optional<Finished> finished = node->wait_for_exit();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->status, exited_with(0)) << node->output();
    EXPECT_EQ(node->output().find(" in module "), std::string::npos) << node->output();
  }

  std::vector<std::string> lines = lines_of(*home.request_bytes());
  ASSERT_EQ(lines.size(), std::size_t{kNodes + 1});
  EXPECT_EQ(lines[0], first);
  std::set<std::string> expected;
  for (int node = 0; node < kNodes; ++node) expected.insert(request_of(node).line());
  std::set<std::string> found(lines.begin() + 1, lines.end());
  EXPECT_EQ(found, expected);
}

// A node that holds the request file for its append: the sysop's list
// waits for it and then shows the line whole, never its first part.
TEST(Nodes, TheListWaitsForAnAppendInProgress) {
  BbsHome home;
  const std::string first = request_line("FIRST.ZIP", "there before", "SYSOP");
  const std::string second = request_line("SECOND.ZIP", "being written", "CALLER");
  home.write_request_bytes(first);

  // This test plays the appending node: it locks the file as vorlinde does
  // and has written only part of its line.
  int appender = lock_request_file_as_another_node(home);
  ASSERT_GE(appender, 0);
  const std::string part = second.substr(0, 12);
  ASSERT_EQ(pwrite(appender, part.data(), part.size(), static_cast<off_t>(first.size())), static_cast<ssize_t>(part.size()));

  PipedChild list(home.run(VORLESK_PATH));
  list.send("\r");
  list.close_input();
  // The list has reached the request file and sleeps in the lock's wait.
  bool asleep = false;
  eventually([&] {
    asleep = asleep_waiting_for_lock(list.pid());
    return asleep || list.ended();
  });
  EXPECT_TRUE(asleep) << "the list did not wait for the lock";

  const std::string rest = second.substr(part.size());
  ASSERT_EQ(pwrite(appender, rest.data(), rest.size(), static_cast<off_t>(first.size() + part.size())),
            static_cast<ssize_t>(rest.size()));
  close(appender);

  std::optional<Finished> finished = list.wait_for_exit();
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->status, exited_with(0));
  std::string shown = " " + first + " " + second;
  EXPECT_NE(list.output().find(shown), std::string::npos) << list.output();
}

}  // namespace
}  // namespace e2e::reliability
