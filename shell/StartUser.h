#pragma once

namespace zarno::shell {

class User;

// Logs on the user selected in the logon window's list: loads their
// settings, asks for their password when the account has one, and opens
// their first windows (or carries out the request the program was started
// with).
void SubStartUser();

} // namespace zarno::shell
