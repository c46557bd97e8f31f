// Saving a preview's pages: the name given becomes a file of the format chosen, whatever
// extension it was typed with, and a PNG save is one file for each page.
#include "ui/saved_pages.h"

#include <gtest/gtest.h>

namespace folio::gui {
namespace {

TEST(SavedPages, TheExtensionFollowsTheChosenFormat) {
  struct Case {
    const char* name;
    PageFormat format;
    const char* path;
  };
  for (const Case& c : {
           Case{"/home/ana/guardado", PageFormat::Pdf, "/home/ana/guardado.pdf"},
           Case{"/home/ana/guardado", PageFormat::Png, "/home/ana/guardado.png"},
           Case{"/home/ana/guardado.pdf", PageFormat::Pdf, "/home/ana/guardado.pdf"},
           Case{"/home/ana/Guardado.PDF", PageFormat::Pdf, "/home/ana/Guardado.PDF"},
           Case{"/home/ana/guardado.pdf", PageFormat::Png, "/home/ana/guardado.png"},
           Case{"/home/ana/guardado.PNG", PageFormat::Pdf, "/home/ana/guardado.pdf"},
           Case{"/home/ana/informe.txt", PageFormat::Pdf, "/home/ana/informe.txt.pdf"},
           Case{"/home/ana/v1.2", PageFormat::Png, "/home/ana/v1.2.png"},
       })
    EXPECT_EQ(savedPagesPath(c.name, c.format), c.path) << c.name;
}

TEST(SavedPages, APngSaveIsOneFileForEachPage) {
  EXPECT_EQ(pngPagePaths("/tmp/guardado.png", 3),
            (std::vector<std::string>{"/tmp/guardado-1.png", "/tmp/guardado-2.png",
                                      "/tmp/guardado-3.png"}));
  EXPECT_EQ(pngPagePaths("/tmp/a.b.PNG", 1), (std::vector<std::string>{"/tmp/a.b-1.png"}));
  EXPECT_TRUE(pngPagePaths("/tmp/x.png", 0).empty());
}

}  // namespace
}  // namespace folio::gui
