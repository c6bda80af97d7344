// The exchange texts in the user's locale: under German, the files write what the sheet shows a
// German user and read the numbers such a user writes, while the workbook files stay in the
// invariant form.
#include "zelq/sheetio/UserTexts.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QLocale>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelq::sheetio {
namespace {

namespace fs = std::filesystem;

// German for the test's length, the locale before it afterwards, a folder of its own.
class UserTexts : public ::testing::Test {
protected:
  void SetUp() override {
    FBefore = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fs::create_directories(FFolder);
  }
  void TearDown() override {
    QLocale::setDefault(FBefore);
    fs::remove_all(FFolder);
  }
  std::string File(const std::string& iName) const { return (FFolder / iName).string(); }
  static std::string Read(const std::string& iPath) {
    std::ifstream in(iPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

private:
  QLocale FBefore;
  fs::path FFolder = fs::temp_directory_path() / ("zelq-usertexts-" + std::to_string(::getpid()));
};

TEST_F(UserTexts, ExportedTextsAreWhatTheUserSees) {
  // Each row: what was typed, its number format, and the text a German user sees in the cell.
  const struct {
    const char* Input;
    const char* Format;
    const char* Shown;
  } cases[] = {
      {"1234.5", "", "1.234,5"},
      {"-0.125", "", "-0,125"},
      {"3.14159", "0.00", "3,14"},
      {"1234567.891", "#,##0.00", "1.234.567,89"},
      {"0.25", "0%", "25%"},
      {"0.125", "0.0%", "12,5%"},
      {"45000", "dd.mm.yyyy", "15.03.2023"},
      {"45000.75", "d mmmm yyyy h:mm", "15 März 2023 18:00"},
      {"45000.5", "hh:mm:ss.0", "12:00:00,0"},
      {"TRUE", "", "TRUE"},
      {"=1/0", "", "#DIV/0!"},
      {"Text, mit Komma", "", "Text, mit Komma"},
  };
  sheet::TWorkbook book;
  book.AddSheet("Werte");
  const TExchangeTexts texts = sheetio::UserTexts();
  std::string csv, txt, html, xml;
  for (std::int32_t i = 0; i < std::int32_t(std::size(cases)); ++i) {
    book.SetInput(0, i, 0, cases[i].Input);
    sheet::TStyle style;
    style.Format = cases[i].Format;
    book.SetStyle(0, i, 0, book.Styles().Intern(style));
    EXPECT_EQ(texts.Shown(book, 0, i, 0), cases[i].Shown) << cases[i].Input << " " << cases[i].Format;
    const std::string shown = cases[i].Shown;
    csv += (shown.find(',') == std::string::npos ? shown : "\"" + shown + "\"") + "\r\n";
    txt += shown + "\r\n";
    html += "<tr><td>" + shown + "</td></tr>\r\n";
    xml += "  <Row><Cell>" + shown + "</Cell></Row>\r\n";
  }
  const std::pair<const char*, const std::string*> files[] = {
      {"out.csv", &csv}, {"out.txt", &txt}, {"out.html", &html}, {"out.xml", &xml}};
  for (const auto& [name, expected] : files) {
    std::string error;
    ASSERT_TRUE(ExportFile(book, File(name), error, texts)) << error;
    EXPECT_NE(Read(File(name)).find(*expected), std::string::npos) << name << "\n" << Read(File(name));
  }
  // Without the user's texts the same cells are written in the invariant form.
  std::string error;
  ASSERT_TRUE(ExportFile(book, File("invariant.txt"), error)) << error;
  EXPECT_EQ(Read(File("invariant.txt")).substr(0, 8), "1234.5\r\n");
  // Zeros hidden by the workbook are hidden in its texts too.
  book.Extras.Options.ZeroValues = false;
  book.SetInput(0, 0, 0, "0");
  EXPECT_EQ(texts.Shown(book, 0, 0, 0), "");
}

TEST_F(UserTexts, CsvReadsTheUsersNumbersAndTheInvariantOnes) {
  // Each field: as written, and what the cell holds. The user's form is read first, as the
  // sheet reads what the user types, so "1.234" is a German thousand.
  const struct {
    const char* Field;
    const char* Value;
    bool Number;
  } cases[] = {
      {"\"1.234,5\"", "1234.5", true},
      {"\"1,5\"", "1.5", true},
      {"\"-0,25\"", "-0.25", true},
      {"3.5", "3.5", true},
      {"1.234", "1234", true},
      {"1e3", "1000", true},
      {"12", "12", true},
      {"1.2.3", "1.2.3", false},
      {"nan", "nan", false},
      {"TRUE", "TRUE", false},
      {"Zehn", "Zehn", false},
      {"\"1,2,3\"", "1,2,3", false},
  };
  std::string csv;
  for (const auto& c : cases) csv += std::string(c.Field) + "\r\n";
  std::ofstream(File("in.csv"), std::ios::binary) << csv;
  sheet::TWorkbook book;
  std::string error;
  ASSERT_TRUE(ImportFile(File("in.csv"), book, error, sheetio::UserTexts())) << error;
  for (std::int32_t i = 0; i < std::int32_t(std::size(cases)); ++i) {
    const sheet::TValue value = book.Value(0, i, 0);
    EXPECT_EQ(value.IsNumber(), cases[i].Number) << cases[i].Field;
    EXPECT_EQ(value.ToText(), cases[i].Value) << cases[i].Field;
  }
}

TEST_F(UserTexts, GermanCsvRoundTripAndLocaleFreeWorkbooks) {
  // What the user's CSV writes the user's CSV reads back; XLSX holds the same numbers whatever
  // the locale, and reads back unchanged.
  const double numbers[] = {1234.5, -0.001, 1e15, 0.1 + 0.2, 42};
  sheet::TWorkbook book;
  book.AddSheet("Zahlen");
  for (std::int32_t i = 0; i < std::int32_t(std::size(numbers)); ++i) {
    book.SetValue(0, i, 0, numbers[i]);
    book.SetInput(0, i, 1, "=A" + std::to_string(i + 1) + "*2");
  }
  const TExchangeTexts texts = sheetio::UserTexts();
  for (const char* name : {"round.csv", "round.xlsx"}) {
    std::string error;
    ASSERT_TRUE(ExportFile(book, File(name), error, texts)) << error;
    sheet::TWorkbook back;
    ASSERT_TRUE(ImportFile(File(name), back, error, texts)) << name << ": " << error;
    for (std::int32_t i = 0; i < std::int32_t(std::size(numbers)); ++i) {
      ASSERT_TRUE(back.Value(0, i, 0).IsNumber()) << name << " " << i;
      EXPECT_DOUBLE_EQ(back.Value(0, i, 0).Number(), numbers[i]) << name << " " << i;
      EXPECT_DOUBLE_EQ(back.Value(0, i, 1).Number(), numbers[i] * 2) << name << " " << i;
    }
  }
  int code = 0;
  zip_t* zip = zip_open(File("round.xlsx").c_str(), ZIP_RDONLY, &code);
  ASSERT_TRUE(zip);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(zip, "xl/worksheets/sheet1.xml", 0, &stat), 0);
  std::string sheetXml(stat.size, '\0');
  zip_file_t* part = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0);
  zip_fread(part, sheetXml.data(), stat.size);
  zip_fclose(part);
  zip_close(zip);
  EXPECT_NE(sheetXml.find("<v>1234.5</v>"), std::string::npos) << sheetXml;
  EXPECT_NE(sheetXml.find("<f>A1*2</f><v>2469</v>"), std::string::npos) << sheetXml;
}

}  // namespace
}  // namespace zelq::sheetio
