// The mail component's transfer of a 10 MB attachment to a local aiosmtpd (plain, so that the
// figure is the message's building, base64 and the SMTP exchange, not TLS): target at most 1 s.
// Also the header pieces of a message of 1,000 recipients. Prints the best of three runs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "BenchTiming.h"
#include "Mail/MailMessage.h"

using namespace zelq;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString file = dir.path() + "/attachment.bin";
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i) block[i] = char((i * 131) ^ (i >> 7));
    for (int i = 0; i < 10; ++i) f.write(block);
  }
  // A free loopback port for the server.
  int port = 0;
  {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&a), &size) == 0)
      port = ntohs(a.sin_port);
    close(probe);
  }
  QDir().mkpath(dir.path() + "/out");
  QProcess server;
  server.start(ZELQ_PYTHON, {ZELQ_SMTP_SERVER, "plain", QString::number(port), dir.path() + "/out", "-", "-"});
  bool ready = false;
  for (int i = 0; i < 150 && !ready; ++i) {
    server.waitForReadyRead(100);
    ready = server.readAllStandardOutput().contains("READY");
  }
  if (!ready) {
    std::fprintf(stderr, "aiosmtpd did not start: %s\n", server.readAllStandardError().constData());
    return 1;
  }
  mail::TMail m;
  m.From = "bench@example.org";
  m.To = {"anna@example.org"};
  m.Subject = "10 MB";
  m.Body = "The attachment.\r\n";
  m.Attachments = {file.toStdString()};
  mail::TServer s;
  s.Host = "127.0.0.1";
  s.Port = port;
  s.Tls = mail::utNoTLSSupport;
  bool ok = true;
  const double send = bench::Best(3, [&] {
    std::string error;
    if (!mail::Send(m, s, error)) {
      std::fprintf(stderr, "send: %s\n", error.c_str());
      ok = false;
    }
  });
  mail::TMail many = m;
  for (int i = 0; i < 1000; ++i)
    many.To.push_back("Empf\xC3\xA4nger " + std::to_string(i) + " <r" + std::to_string(i) + "@example.org>");
  const double headers = bench::Best(3, [&] {
    std::string refused;
    mail::HeaderLines(many, 0, "<1@example.org>", refused);
  });
  server.closeWriteChannel();
  server.waitForFinished(5000);
  std::printf(
      "mail: 10 MB attachment sent in %.0f ms (target <= 1000), headers of 1,000 recipients %.2f ms, load %.1f\n", send,
      headers, bench::MachineLoad());
  return ok ? 0 : 1;
}
