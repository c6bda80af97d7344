// The mail component: the header pieces it writes, the message its properties make, the runs it
// refuses before sending anything, and real exchanges with aiosmtpd (STARTTLS with a certificate
// made for the test and a log-in, implicit TLS, a plain server) read back through Python's email
// parser; an untrusted certificate or a server without STARTTLS receives nothing.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "Command/Command.h"
#include "Mail/Mail.h"
#include "ScriptedServer.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Success needs both an end within 60 seconds and exit code 0; otherwise standard error goes to
// the test log. oOutput is written on success alone, so after a failure the caller still holds
// what it passed in, an empty array in Parsed.
bool RunTool(const QString& iProgram, const QStringList& iArguments, QByteArray* oOutput = nullptr) {
  QProcess p;
  p.start(iProgram, iArguments);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    qWarning("%s failed: %s", qPrintable(iProgram), p.readAllStandardError().constData());
    return false;
  }
  if (oOutput) *oOutput = p.readAllStandardOutput();
  return true;
}

// One recording server of a mode; its messages land in its own folder.
class TSmtp {
public:
  // Listening on port 0 lets the system pick a free port. The probe has to be closed again before
  // the Python server starts, or the server could not bind the number it is given.
  TSmtp(const QString& iMode, const QString& iCert, const QString& iKey) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    Port = probe.serverPort();
    probe.close();
    FProcess.start(ZELQ_PYTHON, {ZELQ_SMTP_SERVER, iMode, QString::number(Port), FOut.path(), iCert, iKey});
    // At most 150 waits of 100 ms, about 15 seconds, for the server's READY line. Without it
    // FReady stays false, which the tests check through Ready() before they send.
    for (int i = 0; i < 150 && !FReady; ++i) {
      FProcess.waitForReadyRead(100);
      FReady = FProcess.readAllStandardOutput().contains("READY");
    }
    if (!FReady) qWarning("smtp server: %s", FProcess.readAllStandardError().constData());
  }
  // Closing the server's standard input comes first; a process still alive after 5 seconds is
  // killed. The last wait lets QProcess notice that end before its own destructor runs.
  ~TSmtp() {
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000)) FProcess.kill();
    FProcess.waitForFinished(2000);
  }
  bool Ready() const { return FReady; }
  // The folder is read anew at each call, so the count reflects what has arrived up to that moment
  // and belongs after the run.
  QStringList Messages() const { return QDir(FOut.path()).entryList({"*.eml"}, QDir::Files, QDir::Name); }
  // Records are numbered from 1. A missing file gives an empty object, whose values are undefined
  // and thus fail the comparisons that follow.
  QJsonObject Envelope(int iN) const {
    QFile f(FOut.path() + "/" + QString::number(iN) + ".json");
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
  }
  // The message as Python's email package reads it.
  QJsonObject Parsed(int iN) const {
    // A second, independent reader checks the MIME output. Attachments travel as base64 so that
    // arbitrary bytes survive JSON, and an absent Cc or Bcc header becomes empty text instead of
    // "None".
    const QString script = R"py(
import email, email.policy, json, sys, base64
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
parts = []
for p in m.iter_attachments():
    parts.append({'name': p.get_filename(), 'data': base64.b64encode(p.get_content() if isinstance(p.get_content(), bytes) else p.get_content().encode()).decode()})
body = m.get_body(('plain',))
print(json.dumps({'subject': str(m['subject']), 'from': str(m['from']), 'to': str(m['to']), 'cc': str(m['cc'] or ''),
                  'bcc': str(m['bcc'] or ''), 'date': str(m['date'] or ''), 'id': str(m['message-id'] or ''),
                  'body': body.get_content() if body else '', 'attachments': parts}))
)py";
    // When Python fails, out stays empty and the result is an empty object, so the test fails at
    // its first comparison and the log holds Python's error.
    QByteArray out;
    RunTool(ZELQ_PYTHON, {"-c", script, FOut.path() + "/" + QString::number(iN) + ".eml"}, &out);
    return QJsonDocument::fromJson(out).object();
  }
  quint16 Port = 0;

private:
  // Declared before FProcess: members are destroyed in reverse order, so the folder outlives the
  // process that writes into it.
  QTemporaryDir FOut;
  QProcess FProcess;
  bool FReady = false;
};

// A frame with one mail component that is ready to send apart from port and TLS mode. Each test
// changes just the rows it is about.
struct TWorld {
  filters::test::TScriptedServer Host;  // the prompt the messages go to
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  TIntMail* Mail = nullptr;
  TWorld() {
    Frame->SetName("Frame_1");
    Mail = static_cast<TIntMail*>(Frame->CreateComponent("TIntMail", *Frame));
    Mail->SetValue("From", "Zelq Studio <studio@example.org>");
    Mail->SetValue("Recipients", QStringList{"Anna Berg <anna@example.org>"});
    Mail->SetValue("Subject", "Sales");
    Mail->SetValue("Text", QStringList{"Hello"});
    Mail->SetValue("Host", "127.0.0.1");
  }
  // Points the component at the port the server was given. Without this call the port would remain
  // at its default, 587.
  void Serve(const TSmtp& iSmtp, const QString& iTls) {
    Mail->SetValue("Port", qlonglong(iSmtp.Port));
    Mail->SetValue("TLS", iTls);
  }
};

}  // namespace

// initTestCase runs before the other slots and makes the certificates they share. SSL_CERT_FILE
// belongs to the whole process, so the tests that set it also remove it at their end.
class MailTest : public QObject {
  Q_OBJECT
  QTemporaryDir FDir;
  // FCert and FKey are what the servers present. FOther is used as the trusted authority where
  // trust has to fail.
  QString FCert, FKey, FOther;

private slots:
  void initTestCase() {
    FCert = FDir.path() + "/cert.pem";
    FKey = FDir.path() + "/key.pem";
    FOther = FDir.path() + "/other.pem";
    // Both certificates are self-signed for the same name and address. They differ in their keys,
    // so a refusal under FOther comes from missing trust and not from a host name that does not
    // match.
    for (const auto& [cert, key] : {std::pair{FCert, FKey}, std::pair{FOther, FDir.path() + "/otherkey.pem"}})
      QVERIFY(
          RunTool(ZELQ_OPENSSL, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                                 "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}));
  }

  void headerPieces() {
    // The last case has a comma inside the quoted name and blanks inside the angle brackets;
    // neither may reach the envelope.
    const std::pair<const char*, const char*> envelopes[] = {{"Anna Berg <anna@example.org>", "anna@example.org"},
                                                             {"  bob@example.org ", "bob@example.org"},
                                                             {"\"Doe, J\" < j@example.org >", "j@example.org"}};
    for (const auto& [text, address] : envelopes) QCOMPARE(mail::EnvelopeAddress(text), std::string(address));
    QCOMPARE(mail::EncodedWords("Sales 2019"), std::string("Sales 2019"));
    QCOMPARE(mail::EncodedWords("Ums\xC3\xA4tze"), std::string("=?UTF-8?B?VW1zw6R0emU=?="));
    // "=?" would be read as the start of an encoded word: encoded too.
    QVERIFY(mail::EncodedWords("a =?b").rfind("=?UTF-8?B?", 0) == 0);
    // Long texts become several words, none cut inside a character.
    const std::string long_(40, 'x');
    // This is 40 ASCII bytes and three characters of two bytes, 46 in all. RFC 2047 allows 75
    // characters per encoded word, which after the 12 of the frame leaves room for 45 bytes. A cut
    // there would split the third character, so the first word has to end earlier. Base64 holds no
    // blanks, so the one blank counted is the separator between two words.
    const std::string words = mail::EncodedWords(long_ + "\xC3\xA4\xC3\xA4\xC3\xA4");
    QCOMPARE(std::count(words.begin(), words.end(), ' '), std::ptrdiff_t(1));
    // One address for each form of display name: encoded for non-ASCII, quoted because its comma
    // would otherwise separate two addresses, and no name at all.
    QCOMPARE(mail::AddressList({"J\xC3\xBCrgen <j@example.de>", "Doe, J <d@example.org>", "plain@example.org"}),
             std::string("=?UTF-8?B?SsO8cmdlbg==?= <j@example.de>, \"Doe, J\" <d@example.org>, plain@example.org"));
    QCOMPARE(mail::FileNameParameter("report.pdf"), std::string("filename=\"report.pdf\""));
    QCOMPARE(mail::FileNameParameter("Bericht M\xC3\xA4rz.pdf"),
             std::string("filename*=UTF-8''Bericht%20M%C3%A4rz.pdf"));
    // A quote would end the quoted form early, so this plain ASCII name takes the percent-encoded
    // form as well.
    QCOMPARE(mail::FileNameParameter("a\"b.txt"), std::string("filename*=UTF-8''a%22b.txt"));
    mail::TMail m;
    m.From = "a@example.org";
    m.To = {"b@example.org"};
    m.Bcc = {"hidden@example.org"};
    std::string refused;
    // Time 0 and a given Message-ID make the header lines predictable; the first one must be the
    // date of the epoch in UTC.
    const std::vector<std::string> lines = mail::HeaderLines(m, 0, "<1@example.org>", refused);
    QVERIFY(refused.empty());
    QCOMPARE(lines.front(), std::string("Date: Thu, 01 Jan 1970 00:00:00 +0000"));
    // A Bcc address belongs to the envelope. In a header line every recipient would see it.
    for (const std::string& l : lines) QVERIFY2(l.find("hidden") == std::string::npos, l.c_str());
    // A line break in a header field would add header lines: refused, field by field.
    const struct {
      std::string mail::TMail::*field;
      const char* name;
    } singles[] = {
        {&mail::TMail::Subject, "Subject"}, {&mail::TMail::From, "From"}, {&mail::TMail::ReplyTo, "ReplyTo"}};
    for (const auto& s : singles) {
      // A fresh copy of the good message for each field, so the name in refused can only come from
      // the field just spoiled.
      mail::TMail bad = m;
      bad.*s.field = "x\r\nBcc: evil@example.org";
      refused.clear();
      QVERIFY(mail::HeaderLines(bad, 0, "<1@x>", refused).empty());
      QCOMPARE(refused, std::string(s.name));
    }
    mail::TMail bad = m;
    // A bare line feed is enough to be refused, also inside an address list. The name given back
    // is the property's spelling, "CC", not that of the struct member.
    bad.Cc = {"c@example.org\nX: y"};
    refused.clear();
    QVERIFY(mail::HeaderLines(bad, 0, "<1@x>", refused).empty());
    QCOMPARE(refused, std::string("CC"));
  }

  void theMessageFollowsTheProperties() {
    TWorld w;
    QTemporaryDir dir;
    const QString file = dir.path() + "/data.csv";
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a;b\n");
    f.close();
    w.Mail->SetValue("Subject", "Sales <Year>");
    w.Mail->SetValue("Text", QStringList{"Sales of <Year>", "in <Region>"});
    // One pair is separated by a tab, the other by an equals sign. The body expected below shows
    // the first replaced and "<Region>" left as it was, and the subject keeps its "<Year>".
    w.Mail->SetValue("Replaces", QStringList{"<Year>\t2019", "<Region>=North"});
    w.Mail->SetValue("Recipients", QStringList{"Anna <anna@example.org>", "no address", ""});
    w.Mail->SetValue("CC", QStringList{"cc@example.org"});
    // Of the four entries just the first may remain: the others are commented out by "//", name no
    // existing file, or name a folder.
    w.Mail->SetValue("Attachments", QStringList{file, "//" + file, dir.path() + "/missing.txt", dir.path()});
    const mail::TMail m = w.Mail->Message();
    QCOMPARE(m.Subject, std::string("Sales <Year>"));
    // Each line of Text ends with CRLF, the last one included.
    QCOMPARE(m.Body, std::string("Sales of 2019\r\nin <Region>\r\n"));
    QCOMPARE(m.To, std::vector<std::string>{"Anna <anna@example.org>"});
    QCOMPARE(m.Attachments, std::vector<std::string>{file.toStdString()});
    w.Mail->SetValue("Password", QString::fromStdString(client::EncodePassword("s3cret")));
    QCOMPARE(w.Mail->Server().Password, std::string("s3cret"));
    QCOMPARE(w.Mail->Server().Port, 587);
    QCOMPARE(w.Mail->Server().Tls, mail::utUseRequireTLS);
    // The file keeps the protected form only.
    const QString text = w.Frame->ToText();
    QVERIFY(!text.contains("s3cret"));
    QVERIFY(text.contains("Password = '" + QString::fromStdString(client::EncodePassword("s3cret")) + "'"));
    // Rows that hold their default values are not written to the worksheet's text.
    QVERIFY(!text.contains("Port") && !text.contains("TLS") && !text.contains("Timeout"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    QCOMPARE(back->ToText(), text);
  }

  // One server takes all the refused runs, so a single look at its folder after the loop covers
  // every case.
  void refusedRunsSendNothing() {
    TSmtp smtp("plain", FCert, FKey);
    QVERIFY(smtp.Ready());
    struct Case {
      const char* name;
      std::function<void(TIntMail&)> set;
      QString message;
    };
    const Case cases[] = {
        {"only copies",
         [](TIntMail& m) {
           // "nobody" holds no address and is dropped, so the message has a copy but no recipient.
           m.SetValue("Recipients", QStringList{"nobody"});
           m.SetValue("CC", QStringList{"cc@example.org"});
         },
         "No Recipients."},
        {"a password without TLS",
         [](TIntMail& m) {
           m.SetValue("User", "mailer");
           m.SetValue("Password", QString::fromStdString(client::EncodePassword("s3cret")));
         },
         "TLS is required for the password."},
        {"a line break in the subject", [](TIntMail& m) { m.SetValue("Subject", "Hi\r\nBcc: x@example.org"); },
         "Mail field \"Subject\" holds a line break."},
    };
    for (const Case& c : cases) {
      // A new world per case keeps the prompt's list to this run, where exactly one message is
      // expected.
      TWorld w;
      w.Serve(smtp, "utNoTLSSupport");
      c.set(*w.Mail);
      QVERIFY2(!RunComponent(w.Mail), c.name);
      QCOMPARE(w.Host.Prompt.Messages, QStringList{c.message});
    }
    QVERIFY(smtp.Messages().isEmpty());
    // The same server takes a plain mail without a log-in.
    TWorld w;
    // The counter-check: this server does accept mail, so the empty folder above was not the
    // result of a server that takes nothing.
    w.Serve(smtp, "utNoTLSSupport");
    QVERIFY(RunComponent(w.Mail));
    QCOMPARE(smtp.Messages().size(), 1);
    // The record must exist and hold a JSON null: for a missing record the value would be
    // undefined, for which isNull() is false.
    QVERIFY(smtp.Envelope(1).value("login").isNull());
  }

  void startTlsWithALogIn() {
    // A self-signed certificate is its own authority, so naming it here makes the server trusted.
    // It must be set before the run.
    qputenv("SSL_CERT_FILE", FCert.toUtf8());
    TSmtp smtp("starttls", FCert, FKey);
    QVERIFY(smtp.Ready());
    QTemporaryDir dir;
    const QString text = dir.path() + "/Bericht M\xC3\xA4rz.txt";
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    // The 0xFF cannot occur in UTF-8, so the attachment has to travel as bytes.
    const QByteArray bytes("Ums\xC3\xA4tze\r\n\x00\x01\xFF", 13);
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TWorld w;
    w.Serve(smtp, "utUseRequireTLS");
    w.Mail->SetValue("User", "mailer");
    w.Mail->SetValue("Password", QString::fromStdString(client::EncodePassword("s3cret")));
    w.Mail->SetValue("Subject", QString::fromUtf8("Ums\xC3\xA4tze <Year>"));
    // The literal is split because the "e" after \x9F would be read as a further hex digit. The
    // line with a single dot is there because SMTP ends a message with such a line.
    w.Mail->SetValue("Text", QStringList{QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                           "e,"),
                                         "the sales of <Year>.", ".", "From the studio"});
    w.Mail->SetValue("Replaces", QStringList{"<Year>\t2019"});
    w.Mail->SetValue("Recipients", QStringList{QString::fromUtf8("J\xC3\xBCrgen <juergen@example.org>")});
    w.Mail->SetValue("CC", QStringList{"cc@example.org"});
    w.Mail->SetValue("BCC", QStringList{"bcc@example.org"});
    w.Mail->SetValue("ReplyTo", "office@example.org");
    w.Mail->SetValue("Attachments", QStringList{text});
    QVERIFY2(RunComponent(w.Mail), qPrintable(w.Host.Prompt.Messages.join(" | ")));
    QCOMPARE(smtp.Messages().size(), 1);
    const QJsonObject envelope = smtp.Envelope(1);
    QCOMPARE(envelope.value("from").toString(), QString("studio@example.org"));
    // The envelope lists To, CC and BCC in that order, as bare addresses without display names.
    QCOMPARE(envelope.value("rcpt").toArray().toVariantList(),
             (QVariantList{"juergen@example.org", "cc@example.org", "bcc@example.org"}));
    QCOMPARE(envelope.value("login").toString(), QString("mailer"));
    const QJsonObject m = smtp.Parsed(1);
    QCOMPARE(m.value("subject").toString(), QString::fromUtf8("Ums\xC3\xA4tze <Year>"));
    QCOMPARE(m.value("to").toString(), QString::fromUtf8("J\xC3\xBCrgen <juergen@example.org>"));
    QCOMPARE(m.value("cc").toString(), QString("cc@example.org"));
    // The blind copy was in the envelope above and must be absent from the headers.
    QCOMPARE(m.value("bcc").toString(), QString());
    QVERIFY(!m.value("date").toString().isEmpty());
    // The Message-ID ends in the domain of the From address.
    QVERIFY(m.value("id").toString().endsWith("@example.org>"));
    // A line holding a single dot arrives as it was written.
    QCOMPARE(m.value("body").toString(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                           "e,\nthe sales of 2019.\n.\nFrom the studio\n"));
    const QJsonArray parts = m.value("attachments").toArray();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0].toObject().value("name").toString(), QString::fromUtf8("Bericht M\xC3\xA4rz.txt"));
    // Compared byte by byte, so a changed line break or a lost zero byte in the attachment would
    // show.
    QCOMPARE(QByteArray::fromBase64(parts[0].toObject().value("data").toString().toLatin1()), bytes);
    qunsetenv("SSL_CERT_FILE");
  }

  // Here TLS starts with the connection itself instead of after a STARTTLS command. No user is
  // set, so the exchange also works without a log-in.
  void implicitTls() {
    qputenv("SSL_CERT_FILE", FCert.toUtf8());
    TSmtp smtp("implicit", FCert, FKey);
    QVERIFY(smtp.Ready());
    TWorld w;
    w.Serve(smtp, "utUseImplicitTLS");
    QVERIFY2(RunComponent(w.Mail), qPrintable(w.Host.Prompt.Messages.join(" | ")));
    QCOMPARE(smtp.Messages().size(), 1);
    QCOMPARE(smtp.Parsed(1).value("subject").toString(), QString("Sales"));
    qunsetenv("SSL_CERT_FILE");
  }

  void noTrustNoMail() {
    struct Case {
      const char* mode;
      const char* tls;
      bool trusted;
    };
    // An untrusted certificate, and a server that offers no STARTTLS where TLS is required.
    const Case cases[] = {{"starttls", "utUseRequireTLS", false},
                          {"implicit", "utUseImplicitTLS", false},
                          {"plain", "utUseRequireTLS", true}};
    for (const Case& c : cases) {
      // In the third case the certificate is trusted, so the missing STARTTLS is the one reason
      // left for that run to fail.
      qputenv("SSL_CERT_FILE", (c.trusted ? FCert : FOther).toUtf8());
      TSmtp smtp(c.mode, FCert, FKey);
      QVERIFY(smtp.Ready());
      TWorld w;
      w.Serve(smtp, c.tls);
      w.Mail->SetValue("User", "mailer");
      w.Mail->SetValue("Password", QString::fromStdString(client::EncodePassword("s3cret")));
      QVERIFY2(!RunComponent(w.Mail), c.mode);
      // One message per failed run, and it must not repeat the password that was set.
      QCOMPARE(w.Host.Prompt.Messages.size(), 1);
      QVERIFY2(!w.Host.Prompt.Messages[0].contains("s3cret"), qPrintable(w.Host.Prompt.Messages[0]));
      QVERIFY2(smtp.Messages().isEmpty(), c.mode);
    }
    qunsetenv("SSL_CERT_FILE");
  }
};

QTEST_MAIN(MailTest)
#include "MailTest.moc"
