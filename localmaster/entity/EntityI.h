// One live entity of a loaded topology. This class serves every operation
// of Vsr::Entity for all kinds; the kinds with an interface of their own
// (domains, wires, hybrid netcards, access points) derive from it and add
// their operations and signals. Switches, diodes and topology gates are
// served by this class alone.
//
// The entity keeps its state in memory: its entry, its status with the
// index of the last change, its node, its plugs and, for a domain, its
// console. Status changes go through BUSY and reach their final status a
// moment later, in the platform's thread; each change is announced with
// statusChanged and allowedStatusListChanged.
//
// A client acts on the entity (and reads its console's password) with the
// "use" right, changes the entry with the "updateentry" right and reads the
// rest with the "read" right: the right on the topology that holds the
// entity, by that topology's rule, and on the entity's catalog entry when it
// has one. A refused call answers false, an empty value or the operation's
// declared error.
// Subscribing to the entity's signals needs the "read" right too: a refused
// subscription is dropped with a warning.
#pragma once

#include <localmaster/entity/ConsoleSettings.h>

#include <common/entries.h>
#include <common/exceptions.h>
#include <common/qiceobj_entity.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace LocalMaster
{

class EntityInfoI;
class MediaStore;
class Platform;
class QemuConsole;

class EntityI : public _Vsr_Entity
{
    Q_OBJECT

public:
    // The flag word of getFlags.
    enum Flag
    {
        FlagCapture = 0x01,
        FlagRemoteDisplay = 0x02,
        FlagSnapshots = 0x04,
        FlagMemoryDumps = 0x08,
        FlagAcpiShutdown = 0x10
    };

    /// How long a status change stays BUSY, in milliseconds.
    static const int TransitionDelayMs = 50;

    /// entry is kept as given (the caller hands over its own copy).
    EntityI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
            MediaStore* media);
    ~EntityI() override;

    /// Where and how the entity's console is served (plain on loopback by
    /// default); set before the entity is served.
    void setConsoleSettings(const ConsoleSettings& settings);

    Vsr::EntityEntryPtr getEntry(const Ice::Current& current) override;
    Vsr::TracerPrx getTracer(const Ice::Current& current) override;
    bool updateEntry(const Vsr::EntityEntryPtr& entry, const Ice::Current& current) override;
    void define_async(const Vsr::AMD_Entity_definePtr& callback, const QString& nodeName,
                      const Ice::Current& current) override;
    bool start(const Ice::Current& current) override;
    bool stop(const Ice::Current& current) override;
    bool isDefined(const Ice::Current& current) override;
    bool undefine(const Ice::Current& current) override;
    bool destroy(const Ice::Current& current) override;
    bool shutdown(const Ice::Current& current) override;
    Ice::Long getId(const Ice::Current& current) override;
    Vsr::PlugMap getPlugs(const Ice::Current& current) override;
    Vsr::PlugMap getAvailablePlugs(const Ice::Current& current) override;
    Vsr::Status getStatus(const Ice::Current& current) override;
    Vsr::StatusList getAllowedStatuses(const Ice::Current& current) override;
    QString getNodeName(const Ice::Current& current) override;
    Korrin::IntList getAvailablePlugsForCapture(const Ice::Current& current) override;
    Ice::Int getFlags(const Ice::Current& current) override;
    Vsr::RemoteDisplayInfo getRemoteDisplayInfo(const Ice::Current& current) override;
    bool createSnapshot(const Vsr::Snapshot& snapshot, const Ice::Current& current) override;
    bool revertSnapshot(const QString& snapshotName, const Ice::Current& current) override;
    bool deleteSnapshot(const QString& snapshotName, const Ice::Current& current) override;
    QString getCurrentSnapshotName(const Ice::Current& current) override;
    bool isRemoteDisplayInUse(const Ice::Current& current) override;
    bool setAllDisplaysAsRO(const Ice::Current& current) override;
    Ice::Int startCapture(const Vsr::CaptureJobOptions& options, const Ice::Current& current) override;
    Vsr::CapturePrx getCaptureById(Ice::Int captureId, const Ice::Current& current) override;
    Korrin::IntList getCaptures(const Ice::Current& current) override;

    void connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                 const Ice::Current& current) override;

    Ice::Long id() const;
    Ice::Long topologyId() const;
    /// A copy of the entry.
    Vsr::EntityEntryPtr entry() const;
    Ice::Long entryId() const;
    Vsr::Status status() const;
    Vsr::PlugMap plugs() const;
    /// The statuses that the entity may move to from its current one.
    Vsr::StatusList allowedStatuses() const;

    void setInfo(EntityInfoI* info);

    /// Marks a plug used or free and announces it; false for an unknown
    /// plug or one already in that state.
    bool setPlugUsed(Ice::Long plugId, bool used);

    /// Stops what runs (console, captures), answers a pending definition
    /// with false and releases the node. The entity stays on the adapter.
    void shutDownForRemoval();

    /// The plugs that an entry gives its entity: a machine's netcards,
    /// a switch's ports, a wire's two ends, one plug for the other kinds.
    static Vsr::PlugMap plugsOf(const Vsr::EntityEntryPtr& entry);
    /// The flag word of an entity made from entry.
    static Ice::Int flagsOf(const Vsr::EntityEntryPtr& entry);
    /// The statuses reachable from status for an entity made from entry.
    static Vsr::StatusList allowedStatusesFrom(Vsr::Status status, const Vsr::EntityEntryPtr& entry);
    /// True when name may name a snapshot: not blank, at most 128
    /// characters, no path separator or control character, not "." or "..".
    static bool isValidSnapshotName(const QString& name);

protected:
    /// Forwards an emission of a kind's own signal with one argument,
    /// typeName being the argument's registered type name.
    template<class T>
    void forwardOne(const char* signature, const char* typeName, const T& value)
    {
        QVariantList arguments;
        arguments << QIceObject::signalArgument(typeName, value);
        forwardSignal(signature, signature, arguments);
    }

    Platform& platform() const;
    MediaStore* media() const;
    /// True when the entry is a domain's.
    bool isDomain() const;

    /// True when the caller holds rightName on the entity, by the rule of
    /// Platform::entityAllows: its topology's matching right, and the right
    /// on its catalog entry when it has one.
    bool _allowed(const Ice::Current& current, const char* rightName) const;
    /// What answers a refused action that declares EntityError.
    static Vsr::EntityError _refusal();

    static const char* const ReadRight;
    static const char* const UseRight;
    static const char* const UpdateEntryRight;

    /// Moves the entity from one of the statuses in from, through BUSY, to
    /// final; done runs once final is reached (in the platform's thread).
    /// False, with nothing changed, when the status is not one of from.
    bool _transition(const QList<Vsr::Status>& from, Vsr::Status final, std::function<void()> done = {});

private:
    void _enterStatus(Vsr::Status status);
    void _startConsole();
    void _stopConsole();
    void _consoleStopped();
    void _releaseDisplay();
    /// Who holds the console: the calling user's id, "platform" for the
    /// platform's own calls.
    QString _callerKey(const Ice::Current& current) const;
    /// Stores the changed entry where the catalog keeps it and announces it.
    void _entryUpdated();
    Vsr::DomainEntryPtr _domainEntry() const;
    /// The plugs a capture can start on, -1 (all of them) first; empty for
    /// kinds that capture nothing.
    Korrin::IntList _capturePlugs() const;

    Platform& _platform;
    const Ice::Long _id;
    const Ice::Long _topologyId;
    Vsr::EntityEntryPtr _entry;
    MediaStore* _media;
    Vsr::Status _status = Vsr::UNDEFINED;
    Ice::Long _statusIndex = 0;
    bool _transitionPending = false;
    bool _removed = false;
    QString _nodeName;
    Vsr::PlugMap _plugs;
    QPointer<EntityInfoI> _info;
    ConsoleSettings _consoleSettings;
    QemuConsole* _console = nullptr;
    /// What getRemoteDisplayInfo answers, copied from the console while it
    /// runs: the console itself belongs to the platform's thread.
    quint16 _consolePort = 0;
    QString _consolePassword;
    /// The user holding read/write access to the console; empty when none.
    QString _displayHolder;
    QList<Vsr::AMD_Entity_definePtr> _pendingDefinitions;
};

} // namespace LocalMaster
