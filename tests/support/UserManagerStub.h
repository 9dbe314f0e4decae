// A user-manager servant that answers every operation with nothing: 0,
// false, a null object or an empty list. Tests derive from it and override
// the operations they exercise.
#pragma once

#include <korrin/qiceobj_usermanager.h>

// The overrides ignore their arguments and keep no state, so an add is not seen by a later get.
// Because each is marked override, a changed signature in the Slice interface stops the build here
// instead of leaving an operation unanswered.
class UserManagerStub : public _Korrin_UserManager
{
public:
    // The 0 is an ordinary reply: the caller sees a completed call, not an exception. A test that
    // needs a usable id must override this.
    Ice::Long addUser(const Korrin::UserPtr&, const QString&, const Ice::Current&) override { return 0; }
    Korrin::LongList cloneUser(const Korrin::UserPtr&, Ice::Int, const QString&, const Ice::Current&) override
    {
        return Korrin::LongList();
    }
    bool deleteUser(Ice::Long, const Ice::Current&) override { return false; }
    // The 0 becomes a null handle, which Ice carries as a null object, so callers must test the
    // result before using it.
    Korrin::UserPtr getUser(Ice::Long, const Ice::Current&) override { return 0; }
    bool updateUser(const Korrin::UserPtr&, const QString&, const Ice::Current&) override { return false; }
    Ice::Long addGroup(const Korrin::GroupPtr&, const Ice::Current&) override { return 0; }
    bool deleteGroup(Ice::Long, const Ice::Current&) override { return false; }
    Korrin::GroupPtr getGroup(Ice::Long, const Ice::Current&) override { return 0; }
    bool updateGroup(const Korrin::GroupPtr&, const Ice::Current&) override { return false; }
    Ice::Long addApiKey(const Korrin::ApiKeyPtr&, const Ice::Current&) override { return 0; }
    bool deleteApiKey(Ice::Long, const Ice::Current&) override { return false; }
    Korrin::ApiKeyPtr getApiKey(Ice::Long, const Ice::Current&) override { return 0; }
    bool updateApiKey(const Korrin::ApiKeyPtr&, const Ice::Current&) override { return false; }
    // An empty list, so code that loops over the ids makes no getUser() calls.
    Korrin::LongList getUsers(const Ice::Current&) override { return Korrin::LongList(); }
    Korrin::LongList getGroups(const Ice::Current&) override { return Korrin::LongList(); }
    Korrin::LongList getApiKeys(const Ice::Current&) override { return Korrin::LongList(); }
};
