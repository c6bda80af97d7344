#include "zelq/client/Session.h"

#include "TextRules.h"
#include "zelq/client/Requests.h"

namespace zelq::client {

using detail::SameTextAscii;

std::string FailureText(const TCommand& iCommand) {
  switch (iCommand.Result()) {
    case srOK: return {};
    case srTransport: return TConnection::ConnectErrorText(TConnection::IsLogOn(iCommand.Input()), iCommand.Error());
    default: return iCommand.Error();
  }
}

std::string SecretKey(std::string_view iUser, std::string_view iHost, int iPort, std::string_view iDatabase) {
  return detail::UpperAscii(iUser) + "@" + detail::UpperAscii(iHost) + ":" + std::to_string(iPort) + "/" +
         detail::UpperAscii(iDatabase);
}

std::string TRecent::Caption() const { return User + "@" + Host + ":" + std::to_string(Port) + "/" + Database; }

TSession::TSession(TClientKind iKind, TConnection& iConnection, IRequestRunner& iRunner)
    : FKind(iKind), FConnection(iConnection), FRunner(&iRunner) {}

void TSession::Notify(TNotice iNotice) {
  if (FNotify) FNotify(iNotice);
}

bool TSession::Logon(bool iNotify) {
  Logoff(true);
  TCommand command(FConnection, false);
  command.Input() = LogonRequest(FConnection.User, FConnection.Password, FConnection.Database);
  const auto timeout = FConnection.Timeout;
  FConnection.Timeout = std::chrono::seconds(15);
  const bool ok = FRunner->Run(command, true);
  FConnection.Timeout = timeout;
  // The command held the password; it goes with the command.
  if (!ok) return false;
  const TCommandTable& t = command.Table();
  auto value = [&](const char* iField) { return t.Value(0, iField); };
  if (t.FindIndex("Domain") >= 0) FConnection.Domain = value("Domain").AsString();
  if (FConnection.Worksheet.empty() && t.FindIndex("Worksheet") >= 0)
    FConnection.Worksheet = value("Worksheet").AsString();
  if (t.FindIndex("Sys") >= 0 && t.FindIndex("Admin") >= 0 && t.FindIndex("Designer") >= 0) {
    FConnection.Sys = value("Sys").AsBoolean();
    FConnection.Admin = value("Admin").AsBoolean();
    FConnection.Designer = value("Designer").AsBoolean();
  }
  if (FKind == ckStudio) {
    FConnection.MinYear = 2000;
    FConnection.MaxYear = 2100;
    if (t.FindIndex("MinYear") >= 0 && t.FindIndex("MaxYear") >= 0) {
      FConnection.MinYear = value("MinYear").AsInteger();
      FConnection.MaxYear = value("MaxYear").AsInteger();
    }
  }
  if (iNotify) Notify(snLogon);
  return true;
}

void TSession::Logoff(bool iNotify) {
  if (!FConnection.Active()) return;
  TCommand command(FConnection, true);
  command.Add("DISCONNECT");
  FRunner->Run(command, false);
  FConnection.UID.clear();
  if (iNotify) Notify(snLogoff);
}

bool TSession::CheckAlive() {
  if (!FConnection.Active()) return false;
  TCommand command(FConnection, true);
  command.Add("ALIVE");
  const bool ok = FRunner->Run(command, false);
  if (!ok) {
    FConnection.UID.clear();
    Notify(snLogoff);
  }
  return ok;
}

bool TSession::EditPassword(const std::string& iOld, const std::string& iNew, bool iMessage, TCommand* oCommand) {
  TCommand command(FConnection, true);
  command.Input() = EditPasswordRequest(iOld, iNew);
  const bool ok = FRunner->Run(command, iMessage);
  if (oCommand) *oCommand = command;
  return ok;
}

TRecent TSession::CurrentAsRecent() const {
  TRecent r;
  r.User = FConnection.User;
  r.SavePassword = FSettings.SavePassword;
  r.Password = r.SavePassword ? FConnection.Password : std::string();
  r.Database = FConnection.Database;
  r.Worksheet = FConnection.Worksheet;
  r.Phone = FSettings.Phone;
  r.Host = FConnection.Host;
  r.Port = FConnection.Port;
  r.Timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(FConnection.Timeout).count());
  r.IPv6 = FConnection.IPv6;
  r.TLS = FConnection.TLS;
  return r;
}

void TSession::TakeRecent(const TRecent& iRecent) {
  FConnection.User = iRecent.User;
  FConnection.Password = iRecent.SavePassword ? iRecent.Password : std::string();
  FSettings.SavePassword = iRecent.SavePassword;
  FConnection.Database = iRecent.Database;
  FConnection.Worksheet = iRecent.Worksheet;
  FSettings.Phone = iRecent.Phone;
  FConnection.Host = iRecent.Host;
  FConnection.Port = iRecent.Port;
  FConnection.Timeout = std::chrono::seconds(iRecent.Timeout);
  FConnection.IPv6 = iRecent.IPv6;
  FConnection.TLS = iRecent.TLS;
}

std::string TSession::RecentSection(int iIndex) const {
  return (FKind == ckStudio ? "Recent\\" : "Recent") + std::to_string(iIndex);
}

void TSession::ReadEntry(const TIniStore& s, const std::string& iSection, TRecent& e, bool) {
  e.User = s.ReadString(iSection, "User", e.User);
  e.SavePassword = s.ReadBool(iSection, "SavePassword", e.SavePassword);
  e.Database = s.ReadString(iSection, "Database", e.Database);
  e.Worksheet = s.ReadString(iSection, "Worksheet", e.Worksheet);
  if (FKind == ckPresenter) e.Phone = s.ReadBool(iSection, "Phone", e.Phone);
  e.Host = s.ReadString(iSection, "Host", e.Host);
  e.Port = s.ReadInteger(iSection, "Port", e.Port);
  e.Timeout = s.ReadInteger(iSection, "Timeout", e.Timeout);
  e.IPv6 = s.ReadBool(iSection, "IPv6", e.IPv6);
  e.TLS = s.ReadBool(iSection, "TLS", e.TLS);
  e.Password.clear();
  if (e.SavePassword && FSecrets && FSecrets->Available()) {
    std::string secret;
    if (FSecrets->Read(SecretKey(e.User, e.Host, e.Port, e.Database), secret)) e.Password = std::move(secret);
  }
}

void TSession::WriteEntry(TIniStore& s, const std::string& iSection, const TRecent& e) {
  s.WriteString(iSection, "User", e.User);
  // The settings file never holds a password: a remembered one lives in the secret store.
  s.WriteString(iSection, "Password", "");
  s.WriteBool(iSection, "SavePassword", e.SavePassword);
  s.WriteString(iSection, "Database", e.Database);
  s.WriteString(iSection, "Worksheet", e.Worksheet);
  if (FKind == ckPresenter) s.WriteBool(iSection, "Phone", e.Phone);
  s.WriteString(iSection, "Host", e.Host);
  s.WriteInteger(iSection, "Port", e.Port);
  s.WriteInteger(iSection, "Timeout", e.Timeout);
  s.WriteBool(iSection, "IPv6", e.IPv6);
  s.WriteBool(iSection, "TLS", e.TLS);
  if (FSecrets && FSecrets->Available()) {
    const std::string key = SecretKey(e.User, e.Host, e.Port, e.Database);
    if (e.SavePassword && !e.Password.empty())
      FSecrets->Write(key, e.Password);
    else if (!e.SavePassword)
      FSecrets->Remove(key);
  }
}

void TSession::LoadSettings(const TIniStore& iStore) {
  if (!iStore.SectionExists("Connection")) {
    FConnection.User = Demo.User;
    FConnection.Password = Demo.Password;
    FSettings.SavePassword = false;
    FConnection.Database = Demo.Database;
    FConnection.Worksheet = Demo.Worksheet;
    FSettings.Phone = false;
    FConnection.Host = Demo.Host;
    FConnection.Port = Demo.Port;
    FConnection.Timeout = std::chrono::seconds(Demo.Timeout);
    FConnection.IPv6 = false;
    FConnection.TLS = false;
  } else {
    TRecent current = CurrentAsRecent();
    ReadEntry(iStore, "Connection", current, true);
    const std::string password = current.Password;
    TakeRecent(current);
    FConnection.Password = password;
  }
  LoadRecent(iStore);
}

void TSession::SaveSettings(TIniStore& ioStore) {
  TRecent current = CurrentAsRecent();
  WriteEntry(ioStore, "Connection", current);
}

void TSession::LoadRecent(const TIniStore& iStore) {
  FSettings.Recent.clear();
  for (int i = 0; i < 10; ++i) {
    const std::string section = RecentSection(i);
    if (!iStore.SectionExists(section)) continue;
    TRecent entry;
    ReadEntry(iStore, section, entry, false);
    FSettings.Recent.push_back(std::move(entry));
  }
}

void TSession::SaveRecent(TIniStore& ioStore) {
  for (int i = 0; i < 10; ++i) ioStore.EraseSection(RecentSection(i));
  for (std::size_t i = 0; i < FSettings.Recent.size() && i < 10; ++i)
    WriteEntry(ioStore, RecentSection(static_cast<int>(i)), FSettings.Recent[i]);
}

void TSession::AddRecent() {
  TRecent entry = CurrentAsRecent();
  auto& list = FSettings.Recent;
  std::erase_if(list, [&](const TRecent& r) {
    return SameTextAscii(r.User, entry.User) && SameTextAscii(r.Database, entry.Database) &&
           SameTextAscii(r.Host, entry.Host) && r.Port == entry.Port;
  });
  list.insert(list.begin(), std::move(entry));
  if (list.size() > 10) list.resize(10);
}

}  // namespace zelq::client
