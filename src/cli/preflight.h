// What hydrovet-cli finds out before the extraction, so that a review that cannot end well is
// refused before the long work: whether the output files can be written, and what the project's
// flow and plan files say of its profiles.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hydrovet::cli {

// Why `file` cannot be written as the review's output files are written (a temporary file beside
// it, renamed over it), in the words the writer would use; empty when it can. Nothing is left
// behind.
std::string unwritableFileReason(const std::filesystem::path& file);

// For --plots DIR: the message refusing DIR ("Cannot create the plot directory DIR." when it is
// not a directory and cannot be made one, "Cannot write plots into DIR: REASON." when no file
// can be created in it); empty when the plots can be written. Nothing is created.
std::string plotDirectoryRefusal(const std::filesystem::path& dir);

// The number of profiles the flow file lists on its "Profile Names=" line (names separated by
// commas); nullopt when the file cannot be read or has no such line.
std::optional<int> flowProfileCount(const std::string& flowFile);

// The profiles the plan encroaches (entry k-1 for profile k) in a run of `profiles` profiles, read
// by the extraction's own plan reader; nullopt when the plan cannot be read in full (the
// extraction will tell why).
std::optional<std::vector<bool>> planEncroachedProfiles(const std::string& planFile, int profiles);

}  // namespace hydrovet::cli
