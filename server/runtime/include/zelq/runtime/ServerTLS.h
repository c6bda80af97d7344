#pragma once
// The TLS settings of a listener: the files of its key and certificate and the key's pass
// phrase. The main server copies them in before every start; the listener turns them into
// its TLS context when it starts (TLS 1.2 and later, forward-secret AEAD ciphers only).
// Changed only while the listener is stopped.
#include <string>

namespace zelq::runtime {

class TServerTLS {
public:
  std::string KeyFile;
  std::string CertFile;
  std::string RootCertFile;  // further certificates of the chain; optional
  std::string Password;      // pass phrase of the key; never logged
};

}  // namespace zelq::runtime
