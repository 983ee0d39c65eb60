#pragma once

// What an earlier run left in the session file at its default path: a
// signed-in session (valid for an hour) or none. The next client restores it.
void storeEarlierSession(bool signedIn);
