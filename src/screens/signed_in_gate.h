#pragma once

namespace backend {
class AuthClient;
}

// Whether something that arrived from outside (a link, a notification click)
// may open now: a session exists and the page on top is past the splash and
// the sign-in screens. The mandatory update page replaced the whole stack so
// that nothing lies behind it, so nothing opens a way past it either.
bool signedInPastTheEntry(const backend::AuthClient *auth);
