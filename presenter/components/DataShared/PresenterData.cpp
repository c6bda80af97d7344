#include "PresenterData.h"

#include <QApplication>
#include <QLocale>

#include "DataComponent.h"
#include "DataPrint.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"

namespace zelq::presenter {

bool PhoneFormFactor() {
  return QApplication::arguments().contains("--form-factor=phone") ||
         qEnvironmentVariable("CALVERIN_FORM_FACTOR").compare("phone", Qt::CaseInsensitive) == 0;
}

void InstallDataHost(widgets::TShellGlobals& iGlobals, QWidget* iWindow, std::function<bool()> iDesignMode) {
  TDataHost& h = DataHost();
  h.Connection = &iGlobals.Connection;
  h.Runner = &iGlobals.Runner;
  h.Prompt = iGlobals.Prompt;
  h.LoadStore = [&iGlobals] { return iGlobals.LoadStore(); };
  h.SaveStore = [&iGlobals](const client::TIniStore& s) { iGlobals.SaveStore(s); };
  h.Window = iWindow;
  h.Phone = PhoneFormFactor();
  h.DesignMode = std::move(iDesignMode);
  const QLocale locale;
  h.Decimal = locale.decimalPoint().isEmpty() ? U'.' : char32_t(locale.decimalPoint().at(0).unicode());
  h.Thousands = locale.groupSeparator().isEmpty() ? U',' : char32_t(locale.groupSeparator().at(0).unicode());
  // The filters reach the same services until their own setup installs them.
  model::TFilterHost& f = model::FilterHost();
  if (!f.Connection) f.Connection = &iGlobals.Connection;
  if (!f.Runner) f.Runner = &iGlobals.Runner;
  if (!f.Prompt) f.Prompt = iGlobals.Prompt;
}

void RemoveDataHost(const widgets::TShellGlobals& iGlobals) {
  if (DataHost().Connection == &iGlobals.Connection) DataHost() = TDataHost{};
  model::TFilterHost& f = model::FilterHost();
  if (f.Connection == &iGlobals.Connection) {
    f.Connection = nullptr;
    f.Runner = nullptr;
    f.Prompt = nullptr;
  }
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
    if (!d || !d->IsActive()) return nullptr;
    return PageSource(*d);
  };
  r.Setup = [](model::TComponent& c) {
    auto* d = qobject_cast<TDataComponent*>(&c);
    return d ? PageSetupOf(*d) : widgets::TPageSetup{};
  };
  r.PageBreak = [](model::TFrame&) { return true; };
  r.Prompt = iGlobals.Prompt;
  r.Window = iWindow;
  r.LoadStore = [&iGlobals] { return iGlobals.LoadStore(); };
  r.SaveStore = [&iGlobals](const client::TIniStore& s) { iGlobals.SaveStore(s); };
  r.Texts.Page = model::LnStr("Page");
  return r;
}

}  // namespace zelq::presenter
