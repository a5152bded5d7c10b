#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "library/VYK_Registry.h"
#include "monitor/Tollerwick_Main.h"
#include "monitor/Tollerwick_Sub.h"
#include "monitor/frmMain_Tollerwick.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Form.h"
#include "platform/runtime/Regional.h"
#include "tests/monitor/MonitorSandbox.h"
#include "tests/peers/HttpPeer.h"
#include "tests/support/Locales.h"
#include "windows/frmOptions.h"

using Tollerwick_Main::MainForm;
using namespace Tollerwick_Sub;

namespace {

const char* const kServers = "HKEY_LOCAL_MACHINE\\Software\\VYK\\Brennavale\\Servers\\";

// A quote page as the reduction sees it: each text between two tags becomes one line.
std::string Page(const std::vector<std::string>& lines) {
  std::string page = "<html><body><table>";
  for (const std::string& line : lines) page += "<tr><td>" + line + "</td></tr>";
  return page + "</table></body></html>";
}

// The part of a quote page that comes before the quote: the four market indices.
std::vector<std::string> Indices() {
  return {"Market", "DJIA", " 10,500.25 ", "Nasdaq", "2,000.10", "S&amp;P 500", "1,100.50 ", "30 Yr Bond", "5.25"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A page with a complete quote: the last price below the previous close.
std::vector<std::string> FullQuote(const std::string& previousClose = "10.5") {
  return Indices() + std::vector<std::string>{"Trade Time",  " 10.25 ", "0.25",        "10.20 x 100",
                                              "10.30 x 200", "High",    "Low",         " 1,234,567 ",
                                              "Open",        "10.40",   "10.60",       "10.10",
                                              "Prev Close",  "USD",     previousClose, "Copyright 2026"};
}

std::string FileName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

// Two ticker rows without limits, so that the alarm evaluation only shows the direction: row 2 (MSFT)
// and row 3 (IBM). The quote servers of both providers are one local server.
class Providers : public MonitorSandbox {
 protected:
  void SetUp() override {
    MonitorSandbox::SetUp();
    WriteFile(home + "/download/TickerSettings.vyk",
              "\"MSFT\",\"\",\"\",\"1\",\"00:00:00\"\r\n\"IBM\",\"\",\"\",\"2\",\"00:00:00\"\r\n");
    ASSERT_TRUE(RunMain());
    server_.emplace([this](const std::string& request) -> std::optional<std::string> {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      return body_ ? peers::Reply(200, "OK", *body_) : peers::Reply(404, "Not Found", "");
    });
    UseServer(server_->Port());
  }
  void TearDown() override {
    server_.reset();
    MonitorSandbox::TearDown();
  }

  static void UseServer(int port) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    VYK_Registry::CreateKey(std::string(kServers) + "Provider1Quotes", host);
    VYK_Registry::CreateKey(std::string(kServers) + "Provider2Quotes", host);
  }
  void Answer(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    body_ = body;
  }
  std::string LastRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.empty() ? std::string() : requests_.back();
  }

  // The quote of one row, as the update cycle asks for it.
  void Quote1(const std::string& reply, int row = 2) {
    Answer(reply);
    std::string ticker = MainForm->FG3.TextMatrix(row, 2);
    MainForm->cmdUpdateRT1(row, ticker);
  }
  void Quote2(const std::vector<std::string>& lines, int row = 3) {
    Answer(Page(lines));
    std::string ticker = MainForm->FG3.TextMatrix(row, 2);
    MainForm->cmdUpdateRT2(row, ticker);
  }

  static std::string Cell(int row, int col) { return MainForm->FG3.TextMatrix(row, col); }
  // Columns 3 to 10 of a row, in order.
  static std::vector<std::string> Quote(int row) {
    std::vector<std::string> cells;
    for (int col = 3; col <= 10; ++col) cells.push_back(Cell(row, col));
    return cells;
  }
  // Fills columns 3 to 10 and the row's scrolling-ticker labels with markers of an earlier cycle.
  static void Previous(int row) {
    for (int col = 3; col <= 10; ++col) MainForm->FG3.SetTextMatrix(row, col, "old" + std::to_string(col));
    ValueLabels[row - 1]->SetCaption("old value");
    VolumeLabels[row - 1]->SetCaption("old volume");
  }
  static std::vector<std::string> PreviousQuote() {
    return {"old3", "old4", "old5", "old6", "old7", "old8", "old9", "old10"};
  }
  // The status picture of the row in the grid, and the same one of its scrolling-ticker entry.
  static std::string Picture(int row) {
    MainForm->FG3.SetCol(0);
    MainForm->FG3.SetRow(row);
    const std::string grid = FileName(MainForm->FG3.CellPicture());
    const std::string entry = FileName(TickerImages[row - 1]->PicturePath());
    return grid == entry ? grid : grid + " / " + entry;
  }
  static std::string Value(int row) { return ValueLabels[row - 1]->Caption(); }
  static std::string Volume(int row) { return VolumeLabels[row - 1]->Caption(); }
  bool Logged(const std::string& text) const { return ErrorLog().find(text) != std::string::npos; }

 private:
  std::optional<peers::HttpServer> server_;
  std::mutex mutex_;
  std::optional<std::string> body_;
  std::vector<std::string> requests_;
};

// ---- provider 1

TEST_F(Providers, Provider1WritesEachFieldAsReceivedAndTheAlarmsShowTheDirection) {
  Previous(2);
  Quote1("\"MSFT\",27.50,\"12/7/2026\",\"4:00pm\",-0.25,27.70,27.90,27.40,1234567\r\n");
  EXPECT_EQ(peers::Path(LastRequest()), "/download/quotes.csv?format=sl&ext=.csv&symbols=MSFT");
  // last, change, bid and ask untouched, volume, high, low, open
  EXPECT_EQ(Quote(2),
            (std::vector<std::string>{"27.50", "-0.25", "old5", "old6", "1234567", "27.90", "27.40", "27.70"}));
  EXPECT_EQ(Value(2), "27.50/-0.25");
  EXPECT_EQ(Volume(2), "1234567");
  EXPECT_EQ(Picture(2), "down.bmp");

  Quote1("\"MSFT\",27.75,x,y,+0.25,\"27.70\",\"27.90\",27.40,1200\r\n");
  EXPECT_EQ(Quote(2),
            (std::vector<std::string>{"27.75", "+0.25", "old5", "old6", "1200", "\"27.90\"", "27.40", "\"27.70\""}));
  EXPECT_EQ(Value(2), "27.75/+0.25");
  EXPECT_EQ(Picture(2), "up.bmp");
  EXPECT_FALSE(Logged("cmdUpdateRT1"));
}

TEST_F(Providers, Provider1TakesRepliesUpTo150Characters) {
  const std::string fields = ",27.50,a,b,-0.25,27.70,27.90,27.40,1234567\r\n";
  Previous(2);
  Quote1(std::string(151 - fields.size(), 'M') + fields);
  EXPECT_EQ(Quote(2), PreviousQuote());
  EXPECT_EQ(Picture(2), "fail.bmp");
  Quote1(std::string(150 - fields.size(), 'M') + fields);
  EXPECT_EQ(Cell(2, 3), "27.50");
  EXPECT_EQ(Cell(2, 7), "1234567");
  EXPECT_EQ(Picture(2), "down.bmp");
  EXPECT_FALSE(Logged("cmdUpdateRT1"));
}

TEST_F(Providers, Provider1RejectsAQuoteWithoutPriceAndLogsOnlyAPriceThatIsNoNumber) {
  Previous(2);
  for (const char* reply :
       {"MSFT,,a,b,-0.25,27.70,27.90,27.40,1234567\r\n", "MSFT, ,a,b,-0.25,27.70,27.90,27.40,1234567\r\n",
        "MSFT,0.00,a,b,-0.25,27.70,27.90,27.40,1234567\r\n", "", "   "}) {
    MainForm->FG3.SetCol(0);
    MainForm->FG3.SetRow(2);
    MainForm->FG3.SetCellPicture("");
    Quote1(reply);
    EXPECT_EQ(Picture(2), "fail.bmp") << reply;
  }
  EXPECT_EQ(Quote(2), PreviousQuote());
  EXPECT_EQ(Value(2), "old value");
  EXPECT_FALSE(Logged("cmdUpdateRT1"));

  Quote1("MSFT,N/A,a,b,N/A,N/A,N/A,N/A,N/A\r\n");
  EXPECT_EQ(Quote(2), PreviousQuote());
  EXPECT_EQ(Picture(2), "fail.bmp");
  EXPECT_TRUE(Logged("cmdUpdateRT1 of Formular frmMain_Tollerwick  0  13"));
}

TEST_F(Providers, Provider1AsksEvenForAnEmptyTickerButWritesNothing) {
  Previous(2);
  MainForm->FG3.SetTextMatrix(2, 2, "  ");
  Quote1("X,27.50,a,b,-0.25,27.70,27.90,27.40,1234567\r\n");
  EXPECT_EQ(peers::Path(LastRequest()), "/download/quotes.csv?format=sl&ext=.csv&symbols=%20%20");
  MainForm->FG3.SetTextMatrix(2, 2, "");
  Quote1("X,27.50,a,b,-0.25,27.70,27.90,27.40,1234567\r\n");
  EXPECT_EQ(peers::Path(LastRequest()), "/download/quotes.csv?format=sl&ext=.csv&symbols=");
  EXPECT_EQ(Quote(2), PreviousQuote());
  EXPECT_EQ(Picture(2), "fail.bmp");
  EXPECT_FALSE(Logged("cmdUpdateRT1"));
}

TEST_F(Providers, Provider1VolumeIsTheRestOfTheLineLessItsEnd) {
  Previous(2);
  // "N/A" keeps the volume of the last cycle, everything else is written
  Quote1("MSFT,27.50,a,b,-0.25,27.70,27.90,27.40,N/A\r\n");
  EXPECT_EQ(Quote(2), (std::vector<std::string>{"27.50", "-0.25", "old5", "old6", "old7", "27.90", "27.40", "27.70"}));
  EXPECT_EQ(Volume(2), "old volume");
  EXPECT_EQ(Picture(2), "down.bmp");
  // extra fields go into the volume; a line without its end loses two characters
  Quote1("MSFT,27.50,a,b,-0.25,27.70,27.90,27.40,1234567,99\r\n");
  EXPECT_EQ(Cell(2, 7), "1234567,99");
  Quote1("MSFT,27.50,a,b,-0.25,27.70,27.90,27.40,1234567");
  EXPECT_EQ(Cell(2, 7), "12345");
  EXPECT_EQ(Volume(2), "12345");
  EXPECT_FALSE(Logged("cmdUpdateRT1"));
}

TEST_F(Providers, Provider1LogsAReplyCutShortAndKeepsWhatItWrote) {
  Previous(2);
  Quote1("MSFT,27.50,a,b,-0.25\r\n");
  EXPECT_EQ(Quote(2), (std::vector<std::string>{"27.50", "old4", "old5", "old6", "old7", "old8", "old9", "old10"}));
  EXPECT_EQ(Value(2), "27.50");
  EXPECT_EQ(Picture(2), "fail.bmp");
  EXPECT_TRUE(Logged("cmdUpdateRT1 of Formular frmMain_Tollerwick  0  5"));
  // a volume field of one character leaves nothing to cut the line end from
  Previous(2);
  Quote1("MSFT,27.50,a,b,-0.25,27.70,27.90,27.40,7");
  EXPECT_EQ(Cell(2, 9), "27.40");
  EXPECT_EQ(Cell(2, 7), "old7");
  EXPECT_EQ(Picture(2), "fail.bmp");
}

TEST_F(Providers, Provider1FailedDownloadKeepsTheDownloadPicture) {
  Previous(2);
  MainForm->FG3.SetCol(0);
  MainForm->FG3.SetRow(2);
  MainForm->FG3.SetCellPicture(common + "/bitmap/download.bmp");
  TickerImages[1]->LoadPicture(common + "/bitmap/download.bmp");
  UseServer(peers::UnusedPort());
  Quote1("MSFT,27.50,a,b,-0.25,27.70,27.90,27.40,1234567\r\n");
  EXPECT_EQ(Picture(2), "download.bmp");
  EXPECT_EQ(Quote(2), PreviousQuote());
  EXPECT_TRUE(Logged("cmdUpdateRT1 of Formular frmMain_Tollerwick  0  35754"));
}

TEST_F(Providers, ARowWithoutScrollingTickerEntryGetsNoQuote) {
  MainForm->FG3.SetRows(5);
  MainForm->FG3.SetTextMatrix(4, 2, "ORCL");
  Quote1("ORCL,27.50,a,b,-0.25,27.70,27.90,27.40,1234567\r\n", 4);
  MainForm->FG3.SetCol(0);
  MainForm->FG3.SetRow(4);
  EXPECT_EQ(FileName(MainForm->FG3.CellPicture()), "fail.bmp");
  EXPECT_EQ(Cell(4, 3), "");
  EXPECT_TRUE(Logged("cmdUpdateRT1 of Formular frmMain_Tollerwick  0  91"));

  MainForm->txtDJIA.SetText("old");
  Quote2(Indices() + std::vector<std::string>{"Trade Time", "10.25", "0.25"}, 4);
  MainForm->FG3.SetCol(0);
  MainForm->FG3.SetRow(4);
  EXPECT_EQ(FileName(MainForm->FG3.CellPicture()), "fail.bmp");
  EXPECT_EQ(MainForm->txtDJIA.Text(), "old");
  EXPECT_EQ(Cell(4, 3), "");
  EXPECT_TRUE(Logged("cmdUpdateRT2 of Formular frmMain_Tollerwick  0  91"));
}

TEST_F(Providers, TheTickerGoesIntoTheAddressAsStoredSaveWhatWouldBreakTheRequest) {
  MainForm->FG3.SetTextMatrix(2, 2, "^DJI.X-1=b");
  Quote1("");
  EXPECT_EQ(peers::Path(LastRequest()), "/download/quotes.csv?format=sl&ext=.csv&symbols=^DJI.X-1=b");
  MainForm->FG3.SetTextMatrix(2, 2, "a b&c#d?e%f\r\n");
  Quote1("");
  EXPECT_EQ(peers::Path(LastRequest()), "/download/quotes.csv?format=sl&ext=.csv&symbols=a%20b%26c%23d%3Fe%25f%0D%0A");
  MainForm->FG3.SetTextMatrix(3, 2, "brk b&x");
  Quote2({});
  EXPECT_EQ(peers::Path(LastRequest()), "/rt/frt/M?IM=quotes&symbol=brk%20b%26x&type=Quote");
  EXPECT_FALSE(Logged("cmdUpdateRT"));
}

TEST_F(Providers, AStoredEscapeGoesAsItIsAndAPlusIsNoBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"%5EDJI", "%5EDJI"},                    // already encoded
      {"%5edji", "%5edji"}, {"a+b", "a%2Bb"},  // a server reads a plain "+" as a blank
      {"50%", "50%25"},                        // a "%" that begins no escape
      {"%5", "%255"},       {"%zz", "%25zz"}, {"a\tb", "a%09b"},
  };
  for (const auto& [stored, sent] : cases) {
    MainForm->FG3.SetTextMatrix(2, 2, stored);
    Quote1("");
    EXPECT_EQ(peers::Path(LastRequest()), std::string("/download/quotes.csv?format=sl&ext=.csv&symbols=") + sent)
        << stored;
  }
  MainForm->FG3.SetTextMatrix(3, 2, "%5EDJI+1");
  Quote2({});
  EXPECT_EQ(peers::Path(LastRequest()), "/rt/frt/M?IM=quotes&symbol=%5EDJI%2B1&type=Quote");
}

// ---- provider 2

TEST_F(Providers, Provider2FillsTheIndicesAndAFullQuoteWithTheChangesSign) {
  Previous(3);
  Quote2(FullQuote());
  EXPECT_EQ(peers::Path(LastRequest()), "/rt/frt/M?IM=quotes&symbol=IBM&type=Quote");
  // the index boxes take their lines as they stand
  EXPECT_EQ(MainForm->txtDJIA.Text(), " 10,500.25 ");
  EXPECT_EQ(MainForm->txtNasdaq.Text(), "2,000.10");
  EXPECT_EQ(MainForm->txtsp500.Text(), "1,100.50 ");
  EXPECT_EQ(MainForm->txt10YBond.Text(), "5.25");
  EXPECT_EQ(Quote(3), (std::vector<std::string>{"10.25", "-0.25", "10.20 x 100", "10.30 x 200", "1,234,567", "10.60",
                                                "10.10", "10.40"}));
  // the entry shows the change as the page gave it
  EXPECT_EQ(Value(3), "10.25/0.25");
  EXPECT_EQ(Volume(3), "1,234,567");
  EXPECT_EQ(Picture(3), "down.bmp");
  // both files stay: the page as one quoted item, and its lines
  EXPECT_EQ(ReadFile(home + "/download/Realtime.ht1"), "\"" + Page(FullQuote()) + "\"\r\n");
  EXPECT_NE(ReadFile(home + "/download/Realtime.ht2").find("S&P 500\r\n"), std::string::npos);
  EXPECT_FALSE(Logged("cmdUpdateRT2"));
  EXPECT_FALSE(Logged("MakeNumber2"));

  // a last price equal to the previous close is no fall
  Quote2(FullQuote("10.25"));
  EXPECT_EQ(Cell(3, 4), "0.25");
  EXPECT_EQ(Picture(3), "up.bmp");
  Quote2(FullQuote("1,010.00"));
  EXPECT_EQ(Cell(3, 4), "-0.25");
}

TEST_F(Providers, Provider2PassesOverATradeTimeWithoutValue) {
  Quote2(Indices() + std::vector<std::string>{"Trade Time", "  ", "--", "9.99", "Last", "Trade Time", "10.75", "0.25",
                                              "bid", "ask", "Low", "500", "x", "10.40", "10.90", "10.30", "Prev Close",
                                              "10.5"});
  EXPECT_EQ(Quote(3), (std::vector<std::string>{"10.75", "0.25", "bid", "ask", "500", "10.90", "10.30", "10.40"}));
  EXPECT_EQ(Picture(3), "up.bmp");
  // a page that has nothing but the empty block gives no quote
  Previous(3);
  Quote2(Indices() + std::vector<std::string>{"Trade Time", "--", "9.99", "Prev Close", "10.5"});
  EXPECT_EQ(Quote(3), PreviousQuote());
  EXPECT_EQ(Picture(3), "fail.bmp");
  EXPECT_FALSE(Logged("cmdUpdateRT2"));
}

TEST_F(Providers, Provider2TimeBeforeTradeTimeGivesAPartialQuote) {
  Previous(3);
  std::vector<std::string> lines = Indices();
  lines.push_back("Time");
  for (int n = 1; n <= 13; ++n) lines.push_back("filler " + std::to_string(n));
  lines.push_back(" 11.75 ");
  lines.push_back("   ");
  lines.push_back("0.50");
  // what a full quote would take next is not read
  lines = lines + FullQuote();
  Quote2(lines);
  EXPECT_EQ(Quote(3), (std::vector<std::string>{"11.75", "0.50", "old5", "old6", "old7", "old8", "old9", "old10"}));
  EXPECT_EQ(Value(3), "11.75/0.50");
  EXPECT_EQ(Volume(3), "old volume");
  EXPECT_EQ(Picture(3), "partly.bmp");
  EXPECT_EQ(MainForm->txtDJIA.Text(), " 10,500.25 ");
  EXPECT_FALSE(Logged("cmdUpdateRT2"));

  // a partial quote cut short before its price is a failure
  Quote2(Indices() + std::vector<std::string>{"Time", "1", "2", "3"});
  EXPECT_EQ(Picture(3), "partly.bmp");
  EXPECT_EQ(Cell(3, 3), "11.75");
  EXPECT_TRUE(Logged("cmdUpdateRT2 of Formular frmMain_Tollerwick  0  62"));
}

TEST_F(Providers, Provider2PageEndingEarlyKeepsWhatItGave) {
  Previous(3);
  // no "Low": last, change, bid and ask, and an empty volume label
  Quote2(Indices() + std::vector<std::string>{"Trade Time", "10.25", "0.25", "bid", "ask"});
  EXPECT_EQ(Quote(3), (std::vector<std::string>{"10.25", "0.25", "bid", "ask", "old7", "old8", "old9", "old10"}));
  EXPECT_EQ(Volume(3), "");
  EXPECT_EQ(Picture(3), "fail.bmp");
  // a page that ends after the change leaves bid and ask with the change's line
  Previous(3);
  Quote2(Indices() + std::vector<std::string>{"Trade Time", "10.25", "0.25"});
  EXPECT_EQ(Quote(3), (std::vector<std::string>{"10.25", "0.25", "0.25", "0.25", "old7", "old8", "old9", "old10"}));
  // no previous close: no sign and no alarm evaluation
  Previous(3);
  std::vector<std::string> noClose = FullQuote();
  noClose.resize(noClose.size() - 4);
  Quote2(noClose);
  EXPECT_EQ(Cell(3, 4), "0.25");
  EXPECT_EQ(Cell(3, 9), "10.10");
  EXPECT_EQ(Picture(3), "fail.bmp");
  // the indices alone
  MainForm->txt10YBond.SetText("old");
  Quote2({"DJIA", "1", "Nasdaq", "2", "S&amp;P 500", "3"});
  EXPECT_EQ(MainForm->txtsp500.Text(), "3");
  EXPECT_EQ(MainForm->txt10YBond.Text(), "old");
  EXPECT_FALSE(Logged("cmdUpdateRT2"));
}

TEST_F(Providers, Provider2FailedDownloadLeavesEmptyFilesAndTheFailurePicture) {
  Previous(3);
  MainForm->txtDJIA.SetText("old");
  UseServer(peers::UnusedPort());
  Quote2(FullQuote());
  EXPECT_EQ(ReadFile(home + "/download/Realtime.ht1"), "");
  EXPECT_EQ(ReadFile(home + "/download/Realtime.ht2"), "");
  EXPECT_EQ(Picture(3), "fail.bmp");
  EXPECT_EQ(Quote(3), PreviousQuote());
  EXPECT_EQ(MainForm->txtDJIA.Text(), "old");
  EXPECT_FALSE(Logged("cmdUpdateRT2"));
}

TEST_F(Providers, Provider2SendsTheAccountOfTheOptionsDialog) {
  frmOptions& options = rt::Default<frmOptions>();
  options.txtUserName2.SetText("trader");
  options.txtPassword2.SetText("s3cret");
  // the settings variables are not what is sent
  txtUserName2 = "stored";
  txtPassword2 = "stored";
  Quote2(FullQuote());
  // "trader:s3cret" in base 64
  EXPECT_NE(LastRequest().find("Authorization: Basic dHJhZGVyOnMzY3JldA==\r\n"), std::string::npos);
  EXPECT_EQ(MainForm->InetRealtime1.UserName(), "trader");
  EXPECT_EQ(MainForm->InetRealtime1.Password(), "s3cret");
  EXPECT_FALSE(options.Visible());
  // provider 1 leaves the account as it is
  Quote1("MSFT,27.50,a,b,-0.25,27.70,27.90,27.40,1234567\r\n");
  EXPECT_NE(LastRequest().find("Authorization: Basic dHJhZGVyOnMzY3JldA==\r\n"), std::string::npos);
}

// ---- conversion of quote text

TEST_F(Providers, MakeNumber2ReadsQuoteTextWhateverTheRegionalSettings) {
  struct Case {
    std::string text;
    double number;
    std::string left;
  };
  for (const Case& c : {Case{"1,234.5", 1234.5, "1234.5"}, Case{"-0.25", -0.25, "0.25"}, Case{"abc", 0, "abc"},
                        Case{"12", 12, "12"}, Case{"0.05", 0.05, "0.05"}, Case{"-1,000,000", -1e6, "1000000"},
                        Case{" 12.5 ", 12.5, "12.5"}, Case{" -3.5", -3.5, "3.5"}, Case{"", 0, ""}}) {
    std::string text = c.text;
    EXPECT_DOUBLE_EQ(MainForm->MakeNumber2(text), c.number) << c.text;
    EXPECT_EQ(text, c.left) << c.text;
  }
  EXPECT_FALSE(Logged("MakeNumber2"));

  for (const char* part : {"12.", ".5"}) {
    std::string text = part;
    EXPECT_DOUBLE_EQ(MainForm->MakeNumber2(text), 0.0) << part;
    EXPECT_EQ(text, part);
  }
  EXPECT_TRUE(Logged("MakeNumber2 of Formular frmMain_Tollerwick  0  13"));
}

TEST_F(Providers, QuoteNumbersReadTheSameUnderACommaDecimalLocale) {
  rt::testing::SetLocale("de_DE");
  struct Case {
    std::string text;
    double number;
  };
  for (const Case& c : {Case{"1,234.5", 1234.5}, Case{"-1,000.25", -1000.25}, Case{"10.5", 10.5}, Case{"12", 12},
                        Case{"0.05", 0.05}, Case{"abc", 0}, Case{"1.234,5", 0}}) {
    std::string text = c.text;
    EXPECT_DOUBLE_EQ(MainForm->MakeNumber2(text), c.number) << c.text;
  }
  // a falling price of 1,000 or more gets its minus sign
  Quote2(Indices() + std::vector<std::string>{"Trade Time", "1,190.00", "10.00", "b", "a", "Low", "100", "x", "1", "2",
                                              "3", "Prev Close", "1,200.00"});
  EXPECT_EQ(Cell(3, 4), "-10.00");
  // a rising one keeps the change as found
  Quote2(Indices() + std::vector<std::string>{"Trade Time", "1,210.00", "10.00", "b", "a", "Low", "100", "x", "1", "2",
                                              "3", "Prev Close", "1,200.00"});
  EXPECT_EQ(Cell(3, 4), "10.00");
  rt::testing::SetLocale("en_US");
  EXPECT_FALSE(Logged("MakeNumber2"));
}

// The quote servers write their own format whatever the user's regional settings, and the C library's
// locale, which QApplication takes from the environment, may differ from those (English texts with German
// formats): under each of them a price of 1,234.50 from either provider is kept as received and is over a
// high limit of 1234.
TEST_F(Providers, AQuoteOverItsHighLimitRaisesTheAlarmUnderEveryLocale) {
  CLibraryLocale library({"de_DE.UTF-8", "fr_FR.UTF-8"});
  // "" is the environment's own regional settings
  for (const char* locale : {"", "C", "en_US", "de_DE", "fr_FR"}) {
    rt::testing::SetLocale(locale);
    const std::string where = std::string("regional settings ") + (*locale ? locale : "of the environment") +
                              ", C library " + (library.Name().empty() ? "as found" : library.Name());
    for (int row : {2, 3}) {
      Previous(row);
      MainForm->FG3.SetTextMatrix(row, 11, "1234");
      MainForm->FG3.SetTextMatrix(row, 14, "00:00:00");
    }
    Quote1("\"MSFT\",1234.50,\"12/7/2026\",\"4:00pm\",+12.50,1220.00,1240.00,1215.00,1234567\r\n");
    EXPECT_EQ(Cell(2, 3), "1234.50") << where;
    EXPECT_EQ(Value(2), "1234.50/+12.50") << where;
    EXPECT_EQ(Picture(2), "AlarmUP.bmp") << where;

    Quote2(Indices() + std::vector<std::string>{"Trade Time", "1,234.50", "12.50", "b", "a", "Low", "100", "x",
                                                "1,220.00", "1,240.00", "1,215.00", "Prev Close", "1,222.00"});
    EXPECT_EQ(Cell(3, 3), "1,234.50") << where;
    EXPECT_EQ(Cell(3, 4), "12.50") << where;
    EXPECT_EQ(Picture(3), "AlarmUP.bmp") << where;
  }
  EXPECT_FALSE(Logged(" of Formular ")) << ErrorLog();
}
