/*
 * Declares the SQL-backed storage of hierarchical sets, which overrides the base class's load and
 * change methods.
 */
#pragma once

#include "HSetStorage.h"

namespace Korrin
{

class SqlDatabase;

/// The hierarchical sets over the table "hsets".
class SqlHSetStorage : public HSetStorage
{
    Q_OBJECT

public:
    SqlHSetStorage(SqlDatabase* database, QObject* parent = nullptr);

protected:
    bool _loadHSets() override;
    qlonglong _addHSet(qlonglong rank, const QString& name, const QString& description) override;
    bool _updateHSet(const HierarchicalSet& hSet) override;
    bool _removeHSet(qlonglong id) override;

private:
    // Not owned: the destructor does not delete it, so it must outlive this object.
    SqlDatabase* database;
};

} // namespace Korrin
