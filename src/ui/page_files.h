#pragma once
// The recorded pages of a preview, one file each in the temporary folder:
// "folioprn-<pid>-<stamp>-<page, four digits>.page". Each is created exclusively (nothing
// planted under the name is followed) and removed when the preview is done; the pid in the
// name lets a later run remove what a run that died left behind.
#include <string>
#include <vector>

#include "ui/page_recording.h"

namespace folio::gui {

class PageFiles {
 public:
  explicit PageFiles(std::string stamp);
  ~PageFiles();  // removes every page file
  PageFiles(const PageFiles&) = delete;
  PageFiles& operator=(const PageFiles&) = delete;

  // Stores the page as the next page file; false (with the reason) when it cannot be written,
  // in which case the page is kept in memory so that nothing is lost.
  bool add(const PageRecording& page, std::string& failure);

  size_t count() const { return pages_.size(); }
  // Page i (0-based), read back from its file; an empty page when the file went away.
  PageRecording page(size_t i) const;
  std::vector<std::string> files() const;
  void removeAll();

 private:
  struct Page {
    std::string file;  // empty: kept in memory
    PageRecording memory;
  };
  std::string stamp_;
  std::vector<Page> pages_;
};

// The stamp of a job: hundredths of a second since midnight, eight digits.
std::string pageFileStamp();

// Removes the page files in the temporary folder whose owning process no longer runs.
void removeStalePageFiles();

}  // namespace folio::gui
