// The version the tools print for --version: the project's own (project()
// in CMakeLists.txt), handed to every tool's build by tools/CMakeLists.txt,
// so that no tool keeps a copy of it.
#pragma once

#ifndef VOR_PROJECT_VERSION
#error "VOR_PROJECT_VERSION is defined by tools/CMakeLists.txt"
#endif
