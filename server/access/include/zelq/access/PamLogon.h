#pragma once
// Log-on of users that belong to a domain. The server does not keep their passwords: the
// operating system's authentication (PAM) decides. Only yes or no comes back, never why,
// so a refused domain log-on reads exactly like a wrong password. Implementations are
// called from many request threads at once and must be thread-safe.
#include <memory>
#include <string>

namespace zelq::access {

class IDomainLogon {
public:
  virtual ~IDomainLogon() = default;
  virtual bool Logon(const std::string& iUser, const std::string& iDomain, const std::string& iPassword) = 0;
};

// PAM with the given service name (/etc/pam.d/<service>). The account is given to PAM as
// user@domain, the form that both SSSD and winbind accept for domain accounts; the
// account must also pass PAM's account check (not expired, not locked).
class TPamLogon : public IDomainLogon {
public:
  explicit TPamLogon(std::string iService);
  bool Logon(const std::string& iUser, const std::string& iDomain, const std::string& iPassword) override;
  const std::string& Service() const { return FService; }

private:
  std::string FService;
};

}  // namespace zelq::access
