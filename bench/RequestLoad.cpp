// The load generator's two other roads, with the same rule (a new connection per request)
// and the same report, for what ../shared/bench/loadgen.cpp does not speak:
//   RequestLoad tls  PORT CLIENTS SECONDS LINE...   the framed request over TLS
//   RequestLoad http PORT CLIENTS SECONDS TARGET    GET TARGET over HTTP/1.1
// Prints: "<rate> req/s, <n> requests, <errors> errors, p50 <us> us, p99 <us> us".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int Dial(int iPort) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(iPort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool TLSRead(SSL* iSSL, void* oBuffer, size_t iSize) {
  char* p = static_cast<char*>(oBuffer);
  while (iSize) {
    const int r = SSL_read(iSSL, p, static_cast<int>(std::min<size_t>(iSize, 1 << 30)));
    if (r <= 0) return false;
    p += r;
    iSize -= static_cast<size_t>(r);
  }
  return true;
}

bool TLSRequest(SSL_CTX* iContext, int iPort, const std::string& iRequest, std::vector<char>& ioBody) {
  const int fd = Dial(iPort);
  if (fd < 0) return false;
  SSL* ssl = SSL_new(iContext);
  SSL_set_fd(ssl, fd);
  bool ok = SSL_connect(ssl) == 1 && SSL_write(ssl, iRequest.data(), static_cast<int>(iRequest.size())) > 0;
  uint64_t length = 0;
  if (ok) ok = TLSRead(ssl, &length, 8);
  if (ok) {
    length = be64toh(length);
    ok = length < (1u << 30);
    if (ok) ioBody.resize(length);
    if (ok) ok = TLSRead(ssl, ioBody.data(), length);
  }
  SSL_free(ssl);
  close(fd);
  return ok;
}

bool HTTPRequest(int iPort, const std::string& iRequest, std::vector<char>& ioBody) {
  const int fd = Dial(iPort);
  if (fd < 0) return false;
  bool ok = write(fd, iRequest.data(), iRequest.size()) == static_cast<ssize_t>(iRequest.size());
  ioBody.clear();
  char buffer[16384];
  while (ok) {
    const ssize_t r = read(fd, buffer, sizeof buffer);
    if (r < 0) ok = false;
    if (r <= 0) break;
    ioBody.insert(ioBody.end(), buffer, buffer + r);
  }
  close(fd);
  return ok && ioBody.size() > 12 && std::memcmp(ioBody.data() + 9, "200", 3) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: RequestLoad tls|http PORT CLIENTS SECONDS LINE...\n");
    return 2;
  }
  const std::string mode = argv[1];
  const int port = std::atoi(argv[2]);
  const int clients = std::atoi(argv[3]);
  const double seconds = std::atof(argv[4]);
  std::string request;
  if (mode == "http") {
    request = std::string("GET ") + argv[5] + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  } else {
    const uint32_t count = htonl(static_cast<uint32_t>(argc - 5));
    request.append(reinterpret_cast<const char*>(&count), 4);
    for (int i = 5; i < argc; ++i) (request += argv[i]) += "\r\n";
  }
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);  // a self-signed benchmark certificate
  // The key share browsers and Qt send first, whatever the machine's OpenSSL defaults say.
  SSL_CTX_set1_groups_list(context, "X25519:P-256");
  std::atomic<long> done{0}, errors{0};
  std::vector<std::vector<uint32_t>> latencies(static_cast<size_t>(clients));
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      std::vector<char> body;
      while (std::chrono::steady_clock::now() < until) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = mode == "http" ? HTTPRequest(port, request, body) : TLSRequest(context, port, request, body);
        if (!ok) {
          ++errors;
          continue;
        }
        ++done;
        latencies[static_cast<size_t>(c)].push_back(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()));
      }
    });
  for (auto& t : threads) t.join();
  std::vector<uint32_t> all;
  for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  const auto percentile = [&](double q) { return all.empty() ? 0u : all[static_cast<size_t>(q * double(all.size() - 1))]; };
  std::printf("%.0f req/s, %ld requests, %ld errors, p50 %u us, p99 %u us\n", double(done) / seconds, done.load(),
              errors.load(), percentile(0.5), percentile(0.99));
  SSL_CTX_free(context);
}
