/*
 * Fills the print rules with callbacks that choose the components to print and give their pages,
 * page setup and stored settings; it also tells whether the phone form is asked for.
 */
#include "PresenterData.h"

#include <QApplication>
#include <QLocale>

#include "DataComponent.h"
#include "DataPrint.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"

namespace zelq::presenter {

// The argument must match exactly, while the variable ignores case: CALVERIN_FORM_FACTOR=PHONE
// counts, --form-factor=PHONE does not.
bool PhoneFormFactor() {
  return QApplication::arguments().contains("--form-factor=phone") ||
         qEnvironmentVariable("CALVERIN_FORM_FACTOR").compare("phone", Qt::CaseInsensitive) == 0;
}

widgets::TPrintRules PresenterPrintRules(widgets::TShellGlobals& iGlobals, QWidget* iWindow) {
  widgets::TPrintRules r;
  r.Pictures = widgets::plPresenterMenus;
  r.Order = [](model::TFrame& iFrame) {
    std::vector<model::TComponent*> list;
    for (model::TComponent* c : widgets::PrintableComponents(iFrame))
      if (qobject_cast<TDataComponent*>(c) && c->Value("Printable").toBool()) list.push_back(c);
    return list;
  };
  r.Source = [](model::TComponent& c) -> std::unique_ptr<widgets::IPageSource> {
    auto* d = qobject_cast<TDataComponent*>(&c);
    // Order does not test for activity, so a printable but inactive component gets this far and
    // yields no source.
    if (!d || !d->IsActive()) return nullptr;
    // A kind without a grid (the chart) gives its own page.
    if (auto* pages = qobject_cast<widgets::IPrintPages*>(&c)) return pages->PrintPages();
    return PageSource(*d);
  };
  r.Setup = [](model::TComponent& c) {
    auto* d = qobject_cast<TDataComponent*>(&c);
    return d ? PageSetupOf(*d) : widgets::TPageSetup{};
  };
  r.PageBreak = [](model::TFrame&) { return true; };
  r.Prompt = iGlobals.Prompt;
  r.Window = iWindow;
  // iGlobals is captured by reference here and below, so it must outlive the returned rules.
  r.LoadStore = [&iGlobals] { return iGlobals.LoadStore(); };
  r.SaveStore = [&iGlobals](const client::TIniStore& s) { iGlobals.SaveStore(s); };
  r.Texts.Page = model::LnStr("Page");
  return r;
}

}  // namespace zelq::presenter
