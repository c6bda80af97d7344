#pragma once
// The page setup of a print: orientation, paper, margins, scale or fit to pages, header and
// footer texts and whether each printed component starts a new page. Its text form is what a
// worksheet keeps in its `Printer` property (and a component in its own): one block of the
// worksheet text,
//
//   object PageSetup: TPageSetup
//     Orientation = poPortrait
//     Paper = 'Letter'
//     MarginLeft = 15.000000000000000000
//     ...
//   end
//
// holding only what differs from the defaults (an all-default setup is the empty text). The
// reader skips unknown properties and clamps broken values (a margin below 0 or beyond 100 mm,
// a scale outside 10 … 400 %, fit counts outside 0 … 100), so a damaged text still prints.
// Plain value type; any thread.
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <string>
#include <string_view>

namespace zelq::widgets {

struct TPageSetup {
  enum TOrientation { poPortrait, poLandscape };
  TOrientation Orientation = poLandscape;
  QString Paper = "A4";               // A3, A4, A5, B5, Letter, Legal, Executive, Tabloid
  QMarginsF Margins{10, 10, 10, 10};  // millimetres
  int Scale = 100;                    // percent, when no fit is set
  int FitWide = 0, FitTall = 0;       // pages across and down; 0: no fit
  QString Header, Footer;
  bool PageBreak = true;

  std::string ToText() const;
  // False (and the defaults) for a text that is not one readable block; an empty text gives
  // the defaults and true.
  bool FromText(std::string_view iText, QString* oError = nullptr);
  QPageLayout PageLayout() const;
  bool operator==(const TPageSetup&) const = default;
};

}  // namespace zelq::widgets
