#pragma once

// Values of the running session that new records take as defaults: the logged-in user's
// id (0 when nobody is logged in) and the current interface language number. The
// account database carries one copy; the login updates it.
struct SessionDefaults
{
    int loggedInUserId = 0;
    int language = 0;
};
