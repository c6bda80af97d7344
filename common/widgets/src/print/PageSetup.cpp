/*
 * Keeps page settings as a text block and turns them into a Qt page layout. Writing stores what
 * differs from a default-constructed setup, and reading starts from those same defaults, so a
 * property left out of the text comes back as its default. Paper names pass through one table in
 * both directions, and numbers are clamped on reading.
 */
#include "zelq/widgets/print/PageSetup.h"

#include <QPageSize>
#include <algorithm>
#include <cmath>

#include "zelq/client/WorksheetText.h"

namespace zelq::widgets {

namespace {

const std::pair<const char*, QPageSize::PageSizeId> kPapers[] = {{"A3", QPageSize::A3},
                                                                 {"A4", QPageSize::A4},
                                                                 {"A5", QPageSize::A5},
                                                                 {"B5", QPageSize::B5},
                                                                 {"Letter", QPageSize::Letter},
                                                                 {"Legal", QPageSize::Legal},
                                                                 {"Executive", QPageSize::Executive},
                                                                 {"Tabloid", QPageSize::Tabloid}};

// Shares the table and the A4 fallback with PaperName, so the name stored and the size laid out
// agree for a paper that is not listed.
QPageSize::PageSizeId PaperId(const QString& iPaper) {
  for (const auto& [name, id] : kPapers)
    if (iPaper.compare(name, Qt::CaseInsensitive) == 0) return id;
  return QPageSize::A4;
}

// Gives the table's own spelling: "letter" becomes "Letter", and an unknown name becomes "A4".
QString PaperName(const QString& iPaper) {
  for (const auto& [name, id] : kPapers)
    if (iPaper.compare(name, Qt::CaseInsensitive) == 0) return name;
  return "A4";
}

// A value that is neither integer nor float, such as a string, counts as iDefault instead of
// failing the whole text.
double Number(const client::TTextValue& iValue, double iDefault) {
  if (iValue.Kind == client::tvInteger) return double(iValue.Integer);
  if (iValue.Kind == client::tvFloat) return iValue.Float;
  return iDefault;
}

}  // namespace

std::string TPageSetup::ToText() const {
  const TPageSetup d;
  client::TTextBlock b;
  b.Name = "PageSetup";
  b.ClassName = "TPageSetup";
  auto add = [&](const char* iName, client::TTextValue iValue) { b.Properties.push_back({iName, std::move(iValue)}); };
  if (Orientation != d.Orientation)
    add("Orientation", client::TTextValue::OfIdent(Orientation == poPortrait ? "poPortrait" : "poLandscape"));
  // Compared and written in the table's spelling, so a mere difference in case does not count as a
  // change.
  if (PaperName(Paper) != d.Paper) add("Paper", client::TTextValue::OfString(PaperName(Paper).toStdString()));
  if (Margins.left() != d.Margins.left()) add("MarginLeft", client::TTextValue::OfFloat(Margins.left()));
  if (Margins.top() != d.Margins.top()) add("MarginTop", client::TTextValue::OfFloat(Margins.top()));
  if (Margins.right() != d.Margins.right()) add("MarginRight", client::TTextValue::OfFloat(Margins.right()));
  if (Margins.bottom() != d.Margins.bottom()) add("MarginBottom", client::TTextValue::OfFloat(Margins.bottom()));
  if (Scale != d.Scale) add("Scale", client::TTextValue::OfInteger(Scale));
  if (FitWide != d.FitWide) add("FitWide", client::TTextValue::OfInteger(FitWide));
  if (FitTall != d.FitTall) add("FitTall", client::TTextValue::OfInteger(FitTall));
  if (!Header.isEmpty()) add("Header", client::TTextValue::OfString(Header.toStdString()));
  if (!Footer.isEmpty()) add("Footer", client::TTextValue::OfString(Footer.toStdString()));
  if (PageBreak != d.PageBreak) add("PageBreak", client::TTextValue::OfBool(PageBreak));
  // A setup that equals the defaults is stored as empty text, which FromText accepts as valid.
  if (b.Properties.empty()) return {};
  return client::WriteWorksheetText(b);
}

// Starts from the defaults, so nothing of the former setup survives. After a failure the object
// holds the defaults as well; oError may be null.
bool TPageSetup::FromText(std::string_view iText, QString* oError) {
  *this = TPageSetup();
  if (iText.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  std::vector<client::TTextBlock> blocks;
  std::string error;
  // Text that parses but holds no block or several leaves the parser's error empty, hence the
  // message of its own below.
  if (!client::ReadWorksheetText(iText, blocks, error) || blocks.size() != 1) {
    if (oError) *oError = QString::fromStdString(error.empty() ? "The page setup is not one block." : error);
    *this = TPageSetup();
    return false;
  }
  // The finite test comes first because clamp lets NaN through. A margin of -5 becomes 0, 250
  // becomes 100, and NaN or infinity becomes 10.
  auto clampMargin = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 100.0) : 10.0; };
  // Unknown names are skipped, and of a repeated property the last one wins. Scale is held to 10
  // to 400, so 5 is read as 10.
  for (const client::TTextProperty& p : blocks[0].Properties) {
    const client::TTextValue& v = p.Value;
    if (p.Name == "Orientation")
      Orientation = v.Text == "poPortrait" ? poPortrait : poLandscape;
    else if (p.Name == "Paper")
      Paper = PaperName(QString::fromStdString(v.Text));
    else if (p.Name == "MarginLeft")
      Margins.setLeft(clampMargin(Number(v, 10)));
    else if (p.Name == "MarginTop")
      Margins.setTop(clampMargin(Number(v, 10)));
    else if (p.Name == "MarginRight")
      Margins.setRight(clampMargin(Number(v, 10)));
    else if (p.Name == "MarginBottom")
      Margins.setBottom(clampMargin(Number(v, 10)));
    else if (p.Name == "Scale")
      Scale = int(std::clamp(Number(v, 100), 10.0, 400.0));
    else if (p.Name == "FitWide")
      FitWide = int(std::clamp(Number(v, 0), 0.0, 100.0));
    else if (p.Name == "FitTall")
      FitTall = int(std::clamp(Number(v, 0), 0.0, 100.0));
    else if (p.Name == "Header")
      Header = QString::fromStdString(v.Text);
    else if (p.Name == "Footer")
      Footer = QString::fromStdString(v.Text);
    else if (p.Name == "PageBreak")
      PageBreak = v.Text != "False";
  }
  return true;
}

// The margins are in millimetres. RenderSource takes its drawing area from this layout's paint
// rectangle, so they are already left out there.
QPageLayout TPageSetup::PageLayout() const {
  return QPageLayout(QPageSize(PaperId(Paper)),
                     Orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape, Margins,
                     QPageLayout::Millimeter);
}

}  // namespace zelq::widgets
