// The screen images vorlinde and vorlesk load, by the names their own
// layout headers give them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "entry/form_layout.h"
#include "listing/list_layout.h"

namespace vorscreen {

constexpr std::array<std::string_view, 3> kProgramImages = {entry::kDutchFormImage, entry::kEnglishFormImage,
                                                            listing::kHeaderImage};

// The longest name the programs put after the screen directory.
constexpr std::string_view kLongestImageName = *std::ranges::max_element(
    kProgramImages, {}, [](std::string_view name) { return name.size(); });

}  // namespace vorscreen
