#pragma once
// --check-content: loads every kind of file the game loads from a content directory, as the game
// would, and lists every error with its file and JSON pointer.
#include <string>
#include <vector>

#include "platform/content/Resources.h"

namespace rr {

/// Every error of the content directory: build list, scenes, templates, assets, animators, audio
/// clips, input, physics and render configuration. Leaves the process's content directory at dir.
std::vector<ContentError> CheckContentDirectory(const std::string& dir);

/// One "file: pointer: message" line of a loader, back as its parts; the file is made relative to
/// dir, and `file` is used when the line does not start with one.
ContentError ContentErrorFromLine(const std::string& dir, const std::string& file, const std::string& line);

}  // namespace rr
