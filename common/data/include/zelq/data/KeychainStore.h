#pragma once
// Remembered passwords in the desktop's secret service (through QtKeychain). Where no service
// answers, Available() is false: nothing is stored and the log-on asks for the password.
// Each call waits for the service on a local event loop, at most a few seconds.
#include <QString>

#include "zelq/client/Session.h"

namespace zelq::data {

class TKeychainStore : public client::ISecretStore {
public:
  // iService: the program's name in the secret service ("CalverinStudio", "CalverinApp").
  explicit TKeychainStore(QString iService) : FService(std::move(iService)) {}
  bool Available() override;
  bool Read(const std::string& iKey, std::string& oSecret) override;
  bool Write(const std::string& iKey, const std::string& iSecret) override;
  void Remove(const std::string& iKey) override;

private:
  QString FService;
  int FAvailable = -1;  // not asked yet
};

}  // namespace zelq::data
