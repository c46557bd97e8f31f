#include "printer_app/authorization.h"

#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace folio::printer_app {
namespace {

struct Credentials {
  std::string user, password;
};

// PAM asks for the password (and may say things, which nobody reads).
int answer(int count, const pam_message** messages, pam_response** responses, void* data) {
  auto* credentials = static_cast<const Credentials*>(data);
  auto* replies = static_cast<pam_response*>(std::calloc(count, sizeof(pam_response)));
  if (!replies) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF)
      replies[i].resp = ::strdup(credentials->password.c_str());
    else if (messages[i]->msg_style == PAM_PROMPT_ECHO_ON)
      replies[i].resp = ::strdup(credentials->user.c_str());
  }
  *responses = replies;
  return PAM_SUCCESS;
}

bool passwordIsRight(const Authorization& settings, const Credentials& credentials,
                     const char* remoteHost) {
  pam_conv conversation = {answer, const_cast<Credentials*>(&credentials)};
  pam_handle_t* pam = nullptr;
  int status =
      pam_start_confdir(settings.pamService.c_str(), credentials.user.c_str(), &conversation,
                        settings.pamFolder.empty() ? nullptr : settings.pamFolder.c_str(), &pam);
  if (status == PAM_SUCCESS && remoteHost) status = pam_set_item(pam, PAM_RHOST, remoteHost);
  if (status == PAM_SUCCESS) status = pam_authenticate(pam, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  if (status == PAM_SUCCESS) status = pam_acct_mgmt(pam, PAM_SILENT);
  if (pam) pam_end(pam, status);
  return status == PAM_SUCCESS;
}

bool inGroup(const std::string& user, gid_t group) {
  passwd entry;
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return false;
  if (found->pw_gid == group) return true;
  int count = 64;
  std::vector<gid_t> groups(count);
  if (::getgrouplist(user.c_str(), found->pw_gid, groups.data(), &count) < 0) return false;
  for (int i = 0; i < count; ++i)
    if (groups[i] == group) return true;
  return false;
}

// The user and password of an "Authorization: Basic ..." header, or nothing.
bool basicCredentials(pappl_client_t* client, Credentials& credentials) {
  const char* header = httpGetField(papplClientGetHTTP(client), HTTP_FIELD_AUTHORIZATION);
  if (!header || std::strncmp(header, "Basic ", 6) != 0) return false;
  char decoded[1024];
  int length = sizeof decoded;
  httpDecode64_2(decoded, &length, header + 6);
  const std::string_view text(decoded, static_cast<size_t>(std::max(length, 0)));
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  credentials.user = text.substr(0, colon);
  credentials.password = text.substr(colon + 1);
  return true;
}

// What every client may do with its jobs, as the owner would: PAPPL asks for the admin group
// whenever the client is not logged on as the job's user, and a print client never is (a job's
// requesting-user-name says nothing about who sent it). Create-Job then Send-Document is how
// CUPS sends a job; reading a job's state is how a client learns why it failed.
constexpr std::array<ipp_op_t, 7> kJobOperations = {
    IPP_OP_PRINT_JOB, IPP_OP_VALIDATE_JOB, IPP_OP_CREATE_JOB,        IPP_OP_SEND_DOCUMENT,
    IPP_OP_CLOSE_JOB, IPP_OP_GET_JOBS,     IPP_OP_GET_JOB_ATTRIBUTES};

bool isJobOperation(pappl_client_t* client) {
  if (!papplClientGetRequest(client)) return false;
  const ipp_op_t operation = papplClientGetOperation(client);
  return std::find(kJobOperations.begin(), kJobOperations.end(), operation) != kJobOperations.end();
}

}  // namespace

http_status_t authorize(pappl_client_t* client, const char* group, gid_t groupId, void* data) {
  // No print group: printing is for everyone.
  if (!group || !*group || isJobOperation(client)) return HTTP_STATUS_CONTINUE;
  // A group that does not exist admits nobody (PAPPL's -1 would admit every user).
  if (groupId == static_cast<gid_t>(-1)) return HTTP_STATUS_FORBIDDEN;
  Credentials credentials;
  if (!basicCredentials(client, credentials)) return HTTP_STATUS_UNAUTHORIZED;
  const auto* settings = static_cast<const Authorization*>(data);
  if (!passwordIsRight(*settings, credentials, papplClientGetHostName(client))) {
    papplLogClient(client, PAPPL_LOGLEVEL_WARN, "Logon of '%s' refused.", credentials.user.c_str());
    return HTTP_STATUS_UNAUTHORIZED;
  }
  if (!inGroup(credentials.user, groupId)) {
    papplLogClient(client, PAPPL_LOGLEVEL_WARN, "'%s' is not in the group '%s'.",
                   credentials.user.c_str(), group);
    return HTTP_STATUS_FORBIDDEN;
  }
  papplClientSetUsername(client, credentials.user.c_str());
  return HTTP_STATUS_CONTINUE;
}

}  // namespace folio::printer_app
