// The update cycle's downloads against servers that misbehave: one that never answers, one that sends
// without end, and two providers on different servers, each of which may only see its own account.

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "library/VYK_Registry.h"
#include "monitor/Tollerwick_Main.h"
#include "monitor/Tollerwick_Sub.h"
#include "monitor/frmMain_Tollerwick.h"
#include "platform/runtime/Program.h"
#include "tests/monitor/MonitorSandbox.h"
#include "tests/peers/HttpPeer.h"
#include "windows/frmOptions.h"

using Tollerwick_Main::MainForm;

namespace {

const std::string kServers = "HKEY_LOCAL_MACHINE\\Software\\VYK\\Brennavale\\Servers\\";

void UseServer(const std::string& name, int port) {
  VYK_Registry::CreateKey(kServers + name, "127.0.0.1:" + std::to_string(port));
}

std::string QuotePage() {
  std::string page = "<html><body><table>";
  for (const char* line : {"DJIA",      "10,500.25",  "Nasdaq", "2,000.10", "S&amp;P 500", "1,100.50",    "30 Yr Bond",
                           "5.25",      "Trade Time", "10.25",  "0.25",     "10.20 x 100", "10.30 x 200", "Low",
                           "1,234,567", "Open",       "10.40",  "10.60",    "10.10",       "Prev Close",  "10.5"})
    page += std::string("<tr><td>") + line + "</td></tr>";
  return page + "</table></body></html>";
}

}  // namespace

// The maker's server answers nothing useful (404), quickly, so that each cycle goes straight to its rows.
class Downloads : public MonitorSandbox {
 protected:
  void SetUp() override {
    MonitorSandbox::SetUp();
    maker_.emplace([](const std::string&) -> std::optional<std::string> { return peers::Reply(404, "Not Found", ""); });
    UseServer("MakerHome", maker_->Port());
  }
  void TearDown() override {
    rt::testing::DiscardForms();
    MainForm = nullptr;
    maker_.reset();
    MonitorSandbox::TearDown();
  }
  bool Logged(const std::string& text) const { return ErrorLog().find(text) != std::string::npos; }

 private:
  std::optional<peers::HttpServer> maker_;
};

TEST_F(Downloads, TheWindowLivesAndExitEndsTheProgramWhileAQuoteServerNeverAnswers) {
  WriteFile(home + "/download/TickerSettings.vyk",
            "\"MSFT\",\"\",\"\",\"1\",\"00:00:00\"\r\n\"IBM\",\"\",\"\",\"1\",\"00:00:00\"\r\n");
  peers::HttpServer silent([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  UseServer("Provider1Quotes", silent.Port());
  ASSERT_TRUE(RunMain());
  MainForm->chkRT.SetValue(1);
  ASSERT_EQ(Setting(UserApp(), "Settings", "chkAutoUpdate"), "<none>");

  // a timer of 20 ms, as the scrolling ticker's; the user exits once the quote request hangs
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> ticks{Clock::now()};
  bool busy = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ticks.push_back(Clock::now());
    // ten ticks at least, and the quote server has the request
    if (ticks.size() >= 11 && !silent.Requests().empty()) {
      timer.stop();
      busy = !MainForm->cmdUpdateRT.Enabled() && MainForm->InetRealtime1.StillExecuting();
      MainForm->mnuExit1_Click();
    }
  });
  timer.start(20);
  EXPECT_THROW(MainForm->cmdUpdateRT_Click(), rt::EndOfProcess);

  EXPECT_TRUE(busy);
  ASSERT_GE(ticks.size(), 11u);
  Clock::duration longest{};
  for (size_t i = 1; i < ticks.size(); ++i) longest = std::max(longest, ticks[i] - ticks[i - 1]);
  EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 100);
  // the settings were saved on the way out, and the second row was never asked for
  EXPECT_EQ(Setting(UserApp(), "Settings", "chkAutoUpdate"), "1");
  ASSERT_EQ(silent.Requests().size(), 1u);
  EXPECT_NE(peers::Path(silent.Requests()[0]).find("symbols=MSFT"), std::string::npos);
}

TEST_F(Downloads, TheAccountOfProvider2NeverReachesProvider1) {
  WriteFile(home + "/download/TickerSettings.vyk",
            "\"MSFT\",\"\",\"\",\"1\",\"00:00:00\"\r\n\"IBM\",\"\",\"\",\"2\",\"00:00:00\"\r\n"
            "\"ORCL\",\"\",\"\",\"1\",\"00:00:00\"\r\n\"AAPL\",\"\",\"\",\"2\",\"00:00:00\"\r\n");
  peers::HttpServer provider1([](const std::string&) -> std::optional<std::string> {
    return peers::Reply(200, "OK", "MSFT,27.50,a,b,-0.25,27.70,27.90,27.40,1234567\r\n");
  });
  peers::HttpServer provider2(
      [](const std::string&) -> std::optional<std::string> { return peers::Reply(200, "OK", QuotePage()); });
  UseServer("Provider1Quotes", provider1.Port());
  UseServer("Provider2Quotes", provider2.Port());
  ASSERT_TRUE(RunMain());
  frmOptions& options = rt::Default<frmOptions>();
  options.txtUserName2.SetText("trader");
  options.txtPassword2.SetText("s3cret");

  for (int cycle = 0; cycle < 2; ++cycle) MainForm->cmdUpdateRT_Click();

  ASSERT_EQ(provider1.Requests().size(), 4u);
  for (const std::string& request : provider1.Requests())
    EXPECT_EQ(request.find("Authorization"), std::string::npos) << request;
  ASSERT_EQ(provider2.Requests().size(), 4u);
  for (const std::string& request : provider2.Requests())
    EXPECT_NE(request.find("\r\nAuthorization: Basic dHJhZGVyOnMzY3JldA==\r\n"), std::string::npos) << request;
  // both providers' quotes arrived (provider 1 in rows 2 and 4, provider 2 in rows 3 and 5)
  EXPECT_EQ(MainForm->FG3.TextMatrix(2, 3), "27.50");
  EXPECT_EQ(MainForm->FG3.TextMatrix(3, 3), "10.25");
  options.Unload();
}

TEST_F(Downloads, AnEndlessQuoteReplyFailsItsRowAndTheCycleGoesOn) {
  WriteFile(home + "/download/TickerSettings.vyk",
            "\"MSFT\",\"\",\"\",\"1\",\"00:00:00\"\r\n\"IBM\",\"\",\"\",\"2\",\"00:00:00\"\r\n");
  peers::FloodServer flood(size_t{100} << 20, false);
  peers::HttpServer provider2(
      [](const std::string&) -> std::optional<std::string> { return peers::Reply(200, "OK", QuotePage()); });
  VYK_Registry::CreateKey(kServers + "Provider1Quotes", flood.Base().substr(7));
  UseServer("Provider2Quotes", provider2.Port());
  ASSERT_TRUE(RunMain());

  MainForm->cmdUpdateRT_Click();

  EXPECT_TRUE(Logged("cmdUpdateRT1 of Formular frmMain_Tollerwick"));
  EXPECT_TRUE(Logged("Reply too large"));
  EXPECT_EQ(MainForm->FG3.TextMatrix(2, 3), "");
  EXPECT_EQ(MainForm->FG3.TextMatrix(3, 3), "10.25");
  EXPECT_TRUE(MainForm->cmdUpdateRT.Enabled());
}
