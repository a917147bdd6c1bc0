// Where vorlesk's list goes below its header image, and the image's file
// name. The request lines, the page's blank line and the continue prompt
// run from the list row down to the bottom of the print window; vorscreen
// warns about header images that draw there.
#pragma once

#include <string_view>

namespace listing {

constexpr std::string_view kHeaderImage = "FileHead.bsv";
constexpr int kListRow = 10;

}  // namespace listing
