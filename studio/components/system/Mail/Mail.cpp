/*
 * Turns the string properties of a studio component into a mail message and a server record, and
 * hands both to mail::Send. Run drives it: Message is built first, and Server is read only once a
 * main recipient exists. Nothing is cached, so each run sees the current property values. MailKind
 * registers the component under the same property names that Message and Server read, so a rename
 * has to be made in both places.
 */
#include "Mail/Mail.h"

#include <QFileInfo>

#include "Command/Command.h"
#include "zelq/client/Replacements.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Lines are kept untrimmed and in order, duplicates included; blank lines and bare names drop out
// for lack of an "@".
std::vector<std::string> Addresses(const QStringList& iLines) {
  std::vector<std::string> out;
  for (const QString& line : iLines)
    if (line.contains('@')) out.push_back(line.toStdString());
  return out;
}

}  // namespace

TIntMail::TIntMail(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

mail::TMail TIntMail::Message() const {
  mail::TMail m;
  m.Subject = Value("Subject").toString().toStdString();
  client::TStringArray text, replaces;
  for (const QString& l : Value("Text").toStringList()) text.push_back(l.toStdString());
  for (const QString& l : Value("Replaces").toStringList()) replaces.push_back(l.toStdString());
  m.Body = client::ApplyReplaces(text, client::ParseReplaces(replaces, client::kMailReplaceSeparator));
  m.From = Value("From").toString().trimmed().toStdString();
  m.ReplyTo = Value("ReplyTo").toString().trimmed().toStdString();
  m.To = Addresses(Value("Recipients").toStringList());
  m.Cc = Addresses(Value("CC").toStringList());
  m.Bcc = Addresses(Value("BCC").toStringList());
  for (const QString& line : Value("Attachments").toStringList()) {
    // Trimming comes before the "//" test, so an indented comment line is skipped too. A path that
    // names no regular file is left out without a message.
    const QString path = line.trimmed();
    // Only regular files: a folder, a device or a pipe is no attachment.
    if (!path.isEmpty() && !path.startsWith("//") && QFileInfo(path).isFile())
      m.Attachments.push_back(path.toStdString());
  }
  return m;
}

mail::TServer TIntMail::Server() const {
  mail::TServer s;
  // Host is trimmed, while User and Password pass on exactly as stored, since blanks may belong to
  // them.
  s.Host = Value("Host").toString().trimmed().toStdString();
  s.Port = int(Value("Port").toLongLong());
  s.Tls = mail::TlsModeOf(Value("TLS").toString().toStdString());
  s.User = Value("User").toString().toStdString();
  s.Password = client::DecodePassword(Value("Password").toString().toStdString());
  s.TimeoutSeconds = int(Value("Timeout").toLongLong());
  return s;
}

bool TIntMail::Run() {
  const mail::TMail message = Message();
  // Only To counts here: a mail with nothing but CC or BCC lines stops with the message.
  if (message.To.empty()) {
    ShowDataMessage(LnStr("No Recipients."));
    return false;
  }
  std::string error;
  if (!mail::Send(message, Server(), error)) {
    ShowDataMessage(LnStr(QString::fromStdString(error)));
    return false;
  }
  return true;
}

widgets::TKindDescriptor MailKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntMail");
  c.IntOptions = kMailIntOptions;
  c.Properties = ComponentVocabulary();
  TPropertyInfo port = IntegerProperty("Port", 587);
  port.TypeName = "Word";
  // Port 587 and utUseRequireTLS belong together as defaults: the session starts plain and must
  // switch to TLS.
  Append(c.Properties,
         {MainColorProperty(), StringProperty("Subject"), StringsProperty("Text"), StringsProperty("Replaces"),
          StringProperty("From"), StringProperty("ReplyTo"), StringsProperty("Recipients"), StringsProperty("CC"),
          StringsProperty("BCC"), StringsProperty("Attachments"), StringProperty("User"),
          Typed(StringProperty("Password"), "string"), StringProperty("Host"), port,
          Typed(IdentProperty("TLS", "utUseRequireTLS",
                              {"utNoTLSSupport", "utUseImplicitTLS", "utUseRequireTLS", "utUseExplicitTLS"}),
                "TIdUseTLS"),
          IntegerProperty("Timeout", 5)});
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntMail(cls, p); };
  // A list already set by the catalogue wins; the studio column only fills an empty one.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntMail");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c),
                             [](TComponent&, widgets::TWorksheetView&, QWidget*) { return nullptr; });
}

}  // namespace zelq::studio
