/*
 * Asks the scheduler for a queue's jobs in two rounds: one Get-Jobs request builds a map for each
 * job, then a Get-Job-Attributes request per job fills in and overwrites values in the same map.
 * The result is sorted by numeric job-id. A request without an answer adds nothing, so an
 * unreachable scheduler looks like an empty queue.
 */
#include "support/ipp_jobs.h"

#include <cups/cups.h>

#include <algorithm>

namespace folio::testing {

std::vector<JobAttributes> queueJobs(std::string_view queue) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  char uri[1024];
  // The precision in the format bounds the copy, since a string_view need not end in a null.
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%.*s", int(queue.size()), queue.data());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::vector<JobAttributes> jobs;
  for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a;
       a = ippNextAttribute(response)) {
    if (ippGetGroupTag(a) != IPP_TAG_JOB) {
      // The attributes ahead of the first job open one empty map and the rest of them reuse it.
      // For two jobs, the charset opens map 1, the language is skipped, job 1 fills the map, and
      // the separator opens map 2.
      if (!jobs.empty() && jobs.back().empty()) continue;
      jobs.emplace_back();  // a separator begins the next job
      continue;
    }
    if (!ippGetName(a)) continue;
    if (jobs.empty()) jobs.emplace_back();
    char value[2048];
    ippAttributeString(a, value, sizeof value);
    jobs.back()[ippGetName(a)] = value;
  }
  ippDelete(response);
  // With no jobs at all, the map opened by the leading attributes is still empty and goes here.
  std::erase_if(jobs, [](const JobAttributes& job) { return job.empty(); });
  // Get-Jobs leaves out what the scheduler keeps only on disk for ended jobs; ask each one.
  for (auto& job : jobs) {
    auto id = job.find("job-id");
    if (id == job.end()) continue;
    ipp_t* one = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(one, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(one, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", std::stoi(id->second));
    // The scheduler shows a job's name to its owner only.
    ippAddString(one, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, one, "/");
    for (ipp_attribute_t* a = answer ? ippFirstAttribute(answer) : nullptr; a;
         a = ippNextAttribute(answer)) {
      if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) continue;
      char value[2048];
      ippAttributeString(a, value, sizeof value);
      job[ippGetName(a)] = value;
    }
    ippDelete(answer);
  }
  std::ranges::sort(jobs, {}, [](const JobAttributes& job) {
    auto id = job.find("job-id");
    return id == job.end() ? 0 : std::stoi(id->second);
  });
  return jobs;
}

}  // namespace folio::testing
