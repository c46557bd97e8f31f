// The spooler in its tray window (Qt's offscreen screen): the tooltip names the report being
// printed, "Acerca" between reports shows the usage box and the spooler goes on, "Salir" in
// the middle of a report ends the spooler at once and the report stays in the folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <filesystem>
#include <string>

#include "gui/qt/form1.h"
#include "gui_test_support.h"
#include "report/job.h"
#include "report/job_options.h"
#include "spool/imprimelote.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::spool {
namespace {

namespace fs = std::filesystem;
using folio::testing::readFile;
using folio::testing::ScopedEnv;

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new folio::testing::QtEnvironment);

std::string lines(const std::string& id, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += id + " line " + std::to_string(i) + "\r\n";
  return text;
}

class TraySpooler : public ::testing::Test {
 protected:
  TraySpooler() {
    fs::create_directories(dir.file("root/dtspool"));
    job.CPREV = report::parseJobOptions("/SPOOL/LOOK6");
  }

  QAction* trayItem(int index) { return gui::form1TrayIcon()->contextMenu()->actions()[index]; }
  QString tooltip() { return gui::form1TrayIcon()->toolTip(); }

  folio::testing::TempDir dir;
  ScopedEnv root{"FOLIOPRN_ROOT", dir.file("root").string()};
  ScopedEnv documents{"XDG_DOCUMENTS_DIR", dir.file("docs").string()};
  ScopedEnv tmp{"TMPDIR", dir.path().string()};
  folio::testing::InstalledQtUi qtUi;
  folio::testing::ModalWatchdog watchdog;
  report::JobVariables job;
};

TEST_F(TraySpooler, AcercaBetweenReportsAndSalirInTheMiddleOfOne) {
  const std::string big = lines("BIG", 300000);
  dir.write("root/dtspool/A.TXT", lines("A", 3));
  QStringList boxes;
  qtUi->setMessageBoxHook([&](QMessageBox& box) { boxes << box.windowTitle(); });
  QStringList tooltips;

  // Served by the spooler's own message passes: between reports, in its pause, and between
  // the bytes of a report.
  enum class Step { WaitForA, WaitForBig, Done } step = Step::WaitForA;
  QTimer person;
  person.setInterval(5);
  QObject::connect(&person, &QTimer::timeout, [&] {
    if (tooltips.isEmpty() || tooltips.back() != tooltip()) tooltips << tooltip();
    if (step == Step::WaitForA && !fs::exists(dir.file("root/dtspool/A.TXT"))) {
      trayItem(0)->trigger();  // "Acerca"
      dir.write("root/dtspool/BIG.TXT", big);
      step = Step::WaitForBig;
    } else if (step == Step::WaitForBig && tooltip() == "Imprimiendo... BIG.TXT") {
      trayItem(2)->trigger();  // "Salir"
      step = Step::Done;
    }
  });

  report::ReportOutcome outcome = report::ReportOutcome::Done;
  gui::runForm1({gui::FormShape::Tray, "", [&] {
                   person.start();
                   outcome = IMPRIMELOTE(job, gui::setTrayTooltip);
                 }});

  EXPECT_EQ(outcome, report::ReportOutcome::Released);
  EXPECT_EQ(step, Step::Done);
  EXPECT_EQ(boxes, QStringList{"Ductor NG Spooler V1.9"});
  EXPECT_EQ(tooltips.front(), "Ductor NG spooler V1.9 - Activo");
  EXPECT_TRUE(tooltips.contains("Imprimiendo... BIG.TXT")) << tooltips.join(" | ").toStdString();
  EXPECT_EQ(readFile(dir.file("root/dtspool/BIG.TXT")), big);
  EXPECT_EQ(readFile(dir.file("docs/list.csv")).find("BIG line"), std::string::npos)
      << "the report stopped by Salir was printed anyway";
  EXPECT_NE(readFile(dir.file("docs/list.csv")).find("A line 3"), std::string::npos);
}

}  // namespace
}  // namespace folio::spool
