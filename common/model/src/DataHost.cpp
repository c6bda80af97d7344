/*
 * Holds the one set of services that data code in the process shares: connection, request runner,
 * user prompt and optional hooks. InstallDataServices has to run before requests can succeed;
 * until then RunDataRequest returns false.
 */
#include "zelq/model/DataHost.h"

#include <QObject>
#include <QPointer>

namespace zelq::model {

TDataHost& DataHost() {
  static TDataHost host;
  return host;
}

// Only addresses are stored, so the caller keeps the objects alive while they are installed. A
// second call replaces these three and leaves the other host settings alone.
TDataHost& InstallDataServices(client::TConnection& iConnection, client::IRequestRunner& iRunner,
                               IUserPrompt* iPrompt) {
  TDataHost& host = DataHost();
  host.Connection = &iConnection;
  host.Runner = &iRunner;
  host.Prompt = iPrompt;
  return host;
}

client::TCommand DataCommand() {
  // Requests without an installed connection go to one that never logged on: they fail.
  static client::TConnection unconnected;
  return client::TCommand(DataHost().Connection ? *DataHost().Connection : unconnected, true);
}

bool RunDataRequest(client::TCommand& ioCommand, bool iMessage, const QObject* iSource) {
  return RunDataRequest(ioCommand, iMessage, iSource, iSource);
}

bool RunDataRequest(client::TCommand& ioCommand, bool iMessage, const QObject* iOwner, const void* iAsker) {
  client::IRequestRunner* runner = DataHost().Runner;
  if (!runner || !DataHost().Connection) return false;
  // Without an asker the request carries an empty source, so it is tied to no owner.
  return runner->RunFor(ioCommand, iMessage, iAsker ? RequestSourceOf(iOwner, iAsker) : client::TRequestSource());
}

client::TRequestSource RequestSourceOf(const QObject* iOwner, const void* iAsker) {
  client::TRequestSource source;
  if (!iOwner) return source;
  source.Asker = iAsker ? iAsker : iOwner;
  // QPointer turns null when the owner is destroyed, so Gone can be asked at any later time. Asker
  // is only an address for telling askers apart and is not dereferenced here.
  source.Gone = [alive = QPointer<QObject>(const_cast<QObject*>(iOwner))] { return alive.isNull(); };
  return source;
}

void ShowDataMessage(const QString& iText) {
  if (DataHost().Prompt) DataHost().Prompt->ShowMessage(iText);
}

// The phone setting overrides the hook, and without a hook the answer is false.
bool IsDesignMode() { return !DataHost().Phone && DataHost().DesignMode && DataHost().DesignMode(); }

client::TIniStore DataStore() { return DataHost().LoadStore ? DataHost().LoadStore() : client::TIniStore(); }

// Without a SaveStore hook the store is dropped silently.
void SaveDataStore(const client::TIniStore& iStore) {
  if (DataHost().SaveStore) DataHost().SaveStore(iStore);
}

}  // namespace zelq::model
