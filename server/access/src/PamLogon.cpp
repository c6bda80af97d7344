/*
 * Checks a domain user's password through PAM. Logon opens a PAM session whose callback,
 * Conversation, receives the password through the data pointer and answers the prompts while
 * pam_authenticate runs.
 */
#include "zelq/access/PamLogon.h"

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>

namespace zelq::access {

namespace {

// Answers PAM's password prompts with the given password; any other prompt gets no answer
// and so fails the log-on (nobody is there to answer it).
int Conversation(int iCount, const struct pam_message** iMessages, struct pam_response** oResponses, void* iData) {
  if (iCount <= 0 || iCount > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  // Zeroed memory matters: the cleanup below tells by the null pointers which answers were never
  // filled in.
  auto* responses = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(iCount), sizeof(pam_response)));
  if (!responses) return PAM_BUF_ERR;
  const auto* password = static_cast<const std::string*>(iData);
  for (int i = 0; i < iCount; ++i) {
    switch (iMessages[i]->msg_style) {
      case PAM_PROMPT_ECHO_OFF:
        // PAM frees the answers itself, so each needs its own copy from malloc.
        responses[i].resp = strdup(password->c_str());
        if (!responses[i].resp) goto fail;
        break;
      case PAM_ERROR_MSG:
      case PAM_TEXT_INFO: break;
      default: goto fail;
    }
  }
  *oResponses = responses;
  return PAM_SUCCESS;
fail:
  for (int i = 0; i < iCount; ++i)
    if (responses[i].resp) {
      // Copies of the password are overwritten before they are freed.
      std::memset(responses[i].resp, 0, std::strlen(responses[i].resp));
      std::free(responses[i].resp);
    }
  std::free(responses);
  return PAM_CONV_ERR;
}

}  // namespace

TPamLogon::TPamLogon(std::string iService) : FService(iService.empty() ? std::string("login") : std::move(iService)) {}

bool TPamLogon::Logon(const std::string& iUser, const std::string& iDomain, const std::string& iPassword) {
  if (iUser.empty() || iPassword.empty()) return false;
  // User "u" of domain "d" becomes "u@d".
  const std::string account = iDomain.empty() ? iUser : iUser + "@" + iDomain;
  pam_conv conversation{&Conversation, const_cast<std::string*>(&iPassword)};
  pam_handle_t* handle = nullptr;
  int result = pam_start(FService.c_str(), account.c_str(), &conversation, &handle);
  if (result != PAM_SUCCESS) {
    if (handle) pam_end(handle, result);
    return false;
  }
  result = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  // A right password is not enough: the account itself may be expired or locked.
  if (result == PAM_SUCCESS) result = pam_acct_mgmt(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  // Closes the session on success and failure alike, passing the last result as PAM expects.
  pam_end(handle, result);
  return result == PAM_SUCCESS;
}

}  // namespace zelq::access
