#pragma once
// What the scheduler kept of the jobs sent to a queue, read back over IPP (Get-Jobs) from the
// server libcups is pointed at.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace folio::testing {

// The job attributes by name, each value as ippAttributeString gives it ("landscape",
// "iso_a4_210x297mm", "2").
using JobAttributes = std::map<std::string, std::string>;

// Every job of `queue`, completed or not, oldest first.
std::vector<JobAttributes> queueJobs(std::string_view queue);

}  // namespace folio::testing
