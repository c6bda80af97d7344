/*
 * Keeps one table for the whole program that maps a window name to the function opening it, and
 * saves the database on request. SetOpener fills the table, and OpenWindow looks a name up and
 * runs what it finds. SaveDatabaseAsk draws on the hooks in AdminServices and on the prompt of the
 * data host.
 */
#include "zelq/studio/AdminOpeners.h"

#include <map>

#include "zelq/client/Requests.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

namespace {

std::map<QString, TOpener>& Openers() {
  static std::map<QString, TOpener> openers;
  return openers;
}

}  // namespace

void SetOpener(const QString& iWindow, TOpener iOpener) {
  if (iOpener)
    Openers()[iWindow] = std::move(iOpener);
  else
    Openers().erase(iWindow);
}

// The pointer refers to the map's own entry, so it is valid only until that name is erased.
const TOpener* Opener(const QString& iWindow) {
  const auto it = Openers().find(iWindow);
  return it == Openers().end() ? nullptr : &it->second;
}

bool OpenWindow(const QString& iWindow, const QStringList& iNames, QWidget* iParent) {
  // A copy: the window may install or take back rows while it is open.
  const TOpener* opener = Opener(iWindow);
  if (!opener) return false;
  const TOpener open = *opener;
  return open(iNames, iParent);
}

TAdminServices& AdminServices() {
  static TAdminServices services;
  return services;
}

// An unset CheckAlive counts as connected. Only answer 0 goes on to save; without a prompt nobody
// can agree, so nothing is saved.
bool SaveDatabaseAsk() {
  const TAdminServices& s = AdminServices();
  model::IUserPrompt* prompt = model::DataHost().Prompt;
  if (s.CheckAlive && !s.CheckAlive()) {
    if (prompt) prompt->ShowMessage(model::LnStr("Not connected."));
    return false;
  }
  const QString database = s.Database ? s.Database() : QString();
  if (!prompt || prompt->Ask(model::LnFormat("Save \"%S\" database?", {database}), false) != 0) return false;
  client::TCommand save = model::DataCommand();
  save.Input() = client::SaveDatabaseRequest();
  return model::RunDataRequest(save, true);
}

}  // namespace zelq::studio
