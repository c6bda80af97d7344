/*
 * Runs commands over TLS against a fake server in the same process and checks which certificates
 * and protocol versions the client accepts. A certificate is generated in memory, given to the
 * server through an OpenSSL context, and written as a PEM file that the client is told to trust.
 * The tests then change one condition at a time: the trust, the host name, the protocol version,
 * or whether the server speaks TLS at all. In the refusals by certificate or version, the server's
 * request list must stay empty, which proves that the command was not sent before the handshake
 * had succeeded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <boost/asio/ssl.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "FakeServer.h"
#include "zelq/client/Client.h"

namespace zelq::client {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::TFakeRequest;
using test::TFakeServer;
using test::TReplyBuilder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace ssl = boost::asio::ssl;

// A self-signed certificate made for the test, so no key ships with the sources.
struct TCertificate {
  // The deleters are OpenSSL's own free functions, so key and certificate are released with this
  // object.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> Cert{nullptr, X509_free};
  std::filesystem::path File;  // the certificate as PEM, to trust it

  explicit TCertificate(const char* iSubjectAltName) {
    Key.reset(EVP_EC_gen("P-256"));
    Cert.reset(X509_new());
    X509* x = Cert.get();
    // X.509 versions count from zero, so 2 means version 3, the one that allows the extensions
    // added below.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // The validity starts a minute in the past, so a small clock difference does not make the
    // certificate "not yet valid", and it ends after an hour.
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, Key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zelq test"), -1, -1,
                               0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // CA:TRUE lets the certificate act as its own trust anchor. The alternative name is what the
    // client's host is compared with, and it is the part the tests vary.
    for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                              std::pair{NID_subject_alt_name, iSubjectAltName}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(x, ext, -1);
      X509_EXTENSION_free(ext);
    }
    // Signing must come last: the signature covers the names, dates, key and extensions, and a
    // later change would make it invalid.
    X509_sign(x, Key.get(), EVP_sha256());

    // The process id keeps parallel test runs apart, and the object's address separates two
    // certificates alive in one test, as in the test for another host.
    File = std::filesystem::temp_directory_path() /
           ("zelq_client_ca_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
            ".pem");
    if (FILE* f = std::fopen(File.c_str(), "w")) {
      PEM_write_X509(f, x);
      std::fclose(f);
    }
  }
  ~TCertificate() {
    // The overload with an error code does not throw, which matters in a destructor; a file that
    // is already gone is no problem.
    std::error_code ec;
    std::filesystem::remove(File, ec);
  }

  // OpenSSL counts references to key and certificate, so the context holds its own share of both.
  // A maximum version of 0 leaves the library's limit in place.
  std::unique_ptr<ssl::context> ServerContext(int iMaxVersion = 0) const {
    auto c = std::make_unique<ssl::context>(ssl::context::tls_server);
    SSL_CTX_use_certificate(c->native_handle(), Cert.get());
    SSL_CTX_use_PrivateKey(c->native_handle(), Key.get());
    if (iMaxVersion) SSL_CTX_set_max_proto_version(c->native_handle(), iMaxVersion);
    return c;
  }
};

test::TBytes OkStream() { return TReplyBuilder().Output({"OK"}).Statistic({}).End().Bytes(); }

class ClientTls : public ::testing::Test {
protected:
  TConnection Connection(const char* iHost, const TFakeServer& iServer, bool iTrust = true) const {
    TConnection c;
    c.Host = iHost;
    c.Port = iServer.Port();
    c.TLS = true;
    c.Timeout = 3s;
    // Without trust the CA file stays unset, and the self-signed certificate has no anchor on the
    // client side.
    if (iTrust) c.TLSCAFile = FCert.File.string();
    return c;
  }
  // Both the address and the name are listed, because the tests connect by either one.
  TCertificate FCert{"IP:127.0.0.1,DNS:localhost"};
};

TEST_F(ClientTls, RoundTripWithATrustedCertificate) {
  // The server gets a plain pointer to this context, so the context is declared first and thereby
  // destroyed after the server.
  const auto context = FCert.ServerContext();
  TFakeServer server([](const TFakeRequest&) { return Reply(OkStream()); }, false, context.get());
  for (const char* host : {"127.0.0.1", "localhost"}) {
    TConnection conn = Connection(host, server);
    TCommand cmd(conn);
    ASSERT_TRUE(cmd.Run("PING")) << host << ": " << cmd.Error();
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[0].Lines, ElementsAre("PING"));
  // The server name extension of TLS carries host names and not IP addresses, so a connection by
  // address leaves it empty.
  EXPECT_EQ(requests[0].ServerName, "") << "an address is not sent as the server name";
  EXPECT_EQ(requests[1].ServerName, "localhost");
}

TEST_F(ClientTls, RefusesAnUntrustedCertificate) {
  const auto context = FCert.ServerContext();
  TFakeServer server([](const TFakeRequest&) { return Reply(OkStream()); }, false, context.get());
  TConnection conn = Connection("127.0.0.1", server, false);
  TCommand cmd(conn);
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_EQ(cmd.Result(), srTransport);
  EXPECT_THAT(cmd.Error(), HasSubstr("TLS handshake with 127.0.0.1:"));
  // This wording comes from OpenSSL's verification; checking it shows that trust was the reason
  // and not some other handshake failure.
  EXPECT_THAT(cmd.Error(), HasSubstr("self-signed certificate"));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ClientTls, RefusesACertificateForAnotherHost) {
  TCertificate other("DNS:other.example");
  const auto context = other.ServerContext();
  TFakeServer server([](const TFakeRequest&) { return Reply(OkStream()); }, false, context.get());
  struct {
    const char* Host;
    const char* Why;
  } cases[] = {{"127.0.0.1", "IP address mismatch"}, {"localhost", "hostname mismatch"}};
  for (const auto& c : cases) {
    TConnection conn = Connection(c.Host, server);
    // The foreign certificate is trusted here on purpose, so that the host check alone can cause
    // the refusal.
    conn.TLSCAFile = other.File.string();
    TCommand cmd(conn);
    EXPECT_FALSE(cmd.Run("PING")) << c.Host;
    EXPECT_THAT(cmd.Error(), HasSubstr(c.Why)) << c.Host;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ClientTls, RefusesAServerBelowTls12) {
  const auto context = FCert.ServerContext(TLS1_1_VERSION);
  // At its default security level OpenSSL 3 does not offer TLS 1.1. Level 0 lets the server do so,
  // which leaves the refusal to the client.
  SSL_CTX_set_security_level(context->native_handle(), 0);
  TFakeServer server([](const TFakeRequest&) { return Reply(OkStream()); }, false, context.get());
  TConnection conn = Connection("127.0.0.1", server);
  TCommand cmd(conn);
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_THAT(cmd.Error(), HasSubstr("TLS handshake"));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ClientTls, PlainServerAndMissingCAFileFailCleanly) {
  // No context is passed, so this server does not speak TLS and the client's handshake cannot
  // complete.
  TFakeServer plain([](const TFakeRequest&) { return test::TFakeAnswer{{}, true}; });
  TConnection conn = Connection("127.0.0.1", plain);
  // The short timeout bounds the wait for a handshake answer; with the usual 3 seconds the test
  // would merely take longer.
  conn.Timeout = 300ms;
  TCommand cmd(conn);
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_THAT(cmd.Error(), HasSubstr("TLS handshake"));

  // The command was built before this change and still sees it, so it reads the connection's
  // settings on each run and not at construction. The connection must therefore outlive the
  // command.
  conn.TLSCAFile = "/nonexistent/ca.pem";
  EXPECT_FALSE(cmd.Run("PING"));
  EXPECT_THAT(cmd.Error(), HasSubstr("Cannot read the CA file \"/nonexistent/ca.pem\""));
}

}  // namespace
}  // namespace zelq::client
