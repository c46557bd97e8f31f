/*
 * Starts an office process, connects to it over its pipe and hands out spreadsheets made through
 * that connection. start() sets up the local UNO context, launches the process, retries the
 * connection until the office listens, then builds the bridge and fetches the remote context and
 * desktop. The UnoOffice owns both process and bridge: alive() asks both, and end() takes the
 * bridge down before the process. After end() no spreadsheet can be made, and another office takes
 * a new start().
 */
#include "office/uno/uno_office.h"

#include <chrono>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cstdlib>
#include <filesystem>
#include <rtl/bootstrap.hxx>
#include <thread>

#include "office/file_url.h"
#include "office/uno/uno_spreadsheet.h"
#include "office/uno/uno_text.h"

namespace folio::office {
namespace {

namespace fs = std::filesystem;
namespace uno = css::uno;
using uno::Reference;
using uno::UNO_QUERY_THROW;

constexpr int kDefaultTimeoutSeconds = 60;
constexpr auto kRetryEvery = std::chrono::milliseconds(20);

std::chrono::seconds startTimeLimit() {
  const char* value = std::getenv("FOLIOPRN_OFFICE_TIMEOUT");
  // atoi gives 0 for text that is no number, so "90" means 90 seconds while "abc", "0" and "-5"
  // all mean the default 60.
  const int seconds = value ? std::atoi(value) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : kDefaultTimeoutSeconds);
}

// The office's own type library, or the one this client was built with.
std::string officeTypes(const std::string& program) {
  const fs::path beside = fs::path(program).parent_path() / "types" / "offapi.rdb";
  std::error_code ignored;
  if (fs::exists(beside, ignored)) return fileUrl(beside.string());
  return fileUrl(FOLIOPRN_URE_DIR "/types/offapi.rdb");
}

// Our side of UNO, made once per run: the first office's types serve every later one.
Reference<uno::XComponentContext> localContext(const std::string& program) {
  // Run by the first call only; later calls get the same context whatever their `program`. If it
  // throws, nothing is kept and the next call tries again. The type library is set before the
  // context is created, which reads it.
  static const Reference<uno::XComponentContext> context = [&] {
    rtl::Bootstrap::set("URE_MORE_TYPES", toUno(officeTypes(program)));
    return cppu::defaultBootstrap_InitialComponentContext(
        toUno(fileUrl(FOLIOPRN_URE_DIR "/unorc")));
  }();
  return context;
}

}  // namespace

struct UnoOffice::Bridge {
  Reference<css::bridge::XBridge> bridge;
  Reference<uno::XComponentContext> context;  // the office's
  Reference<uno::XInterface> desktop;
};

UnoOffice::UnoOffice(std::unique_ptr<OfficeProcess> process, std::unique_ptr<Bridge> bridge)
    : process_(std::move(process)), bridge_(std::move(bridge)) {}

UnoOffice::~UnoOffice() { end(); }

Result<std::unique_ptr<UnoOffice>> UnoOffice::start() {
  const auto program = officeProgram();
  if (!program) return program.failure();
  try {
    // Made before the process, so that a failure here leaves no office to end.
    const auto local = localContext(*program);
    auto started = OfficeProcess::start(*program);
    if (!started) return started.failure();
    std::unique_ptr<OfficeProcess> process = std::move(*started);

    const auto connector = css::connection::Connector::create(local);
    // One deadline for the whole wait: a restart on the way does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + startTimeLimit();
    Reference<css::connection::XConnection> connection;
    // The pipe exists only once the office has come up far enough, so a refused connection is
    // normal at first. It ends the wait only if the process has died without asking for a restart,
    // or the time is up. On each return from here `process` goes out of scope, which ends the
    // office.
    while (!connection.is()) {
      try {
        connection = connector->connect(toUno("pipe,name=" + process->pipeName()));
      } catch (const css::connection::NoConnectException&) {
        if (!process->running()) {
          if (!process->restartAsked()) return fail(process->howItEnded() + " before it answered");
          if (Status restarted = process->restart(); !restarted) return restarted.failure();
        }
        if (std::chrono::steady_clock::now() >= deadline)
          return fail("the office did not answer within " +
                      std::to_string(startTimeLimit().count()) + " s");
        std::this_thread::sleep_for(kRetryEvery);
      }
    }

    auto bridge = std::make_unique<Bridge>();
    bridge->bridge =
        css::bridge::BridgeFactory::create(local)->createBridge("", "urp", connection, nullptr);
    // The office offers its component context under this name; all other remote objects are
    // reached from it.
    bridge->context.set(bridge->bridge->getInstance("StarOffice.ComponentContext"),
                        UNO_QUERY_THROW);
    // The service manager, and the desktop from it.
    const auto manager = bridge->context->getServiceManager();
    bridge->desktop =
        manager->createInstanceWithContext("com.sun.star.frame.Desktop", bridge->context);
    if (!bridge->desktop.is()) return fail("the office has no desktop");
    return std::unique_ptr<UnoOffice>(new UnoOffice(std::move(process), std::move(bridge)));
  } catch (const uno::Exception& e) {
    return fail("the office could not be reached: " + fromUno(e.Message));
  }
}

bool UnoOffice::alive() {
  if (!process_ || !bridge_ || !process_->running()) return false;
  // A process that was just killed can still be there a moment while its bridge is gone; one
  // round trip tells.
  try {
    return bridge_->context->getServiceManager().is();
  } catch (const uno::Exception&) {
    return false;
  }
}

void UnoOffice::end() {
  if (bridge_) {
    try {
      // Disposing the bridge closes the connection while the office still runs to take part in it.
      // References to remote objects are dropped only afterwards.
      Reference<css::lang::XComponent>(bridge_->bridge, UNO_QUERY_THROW)->dispose();
    } catch (const uno::Exception&) {
      // Already gone with the office.
    }
    bridge_.reset();
  }
  if (process_) {
    process_->end();
    process_.reset();
  }
}

std::unique_ptr<SpreadsheetDocument> UnoOffice::newHiddenSpreadsheet() {
  if (!bridge_) throw OfficeError("the office has been ended");
  // Qualified, because the plain name would find this member function and not the free one that
  // takes a desktop.
  return office::newHiddenSpreadsheet(bridge_->desktop);
}

}  // namespace folio::office
