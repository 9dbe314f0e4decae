/*
 * Runs one loading of the master's details and passes the result on by signal, then schedules its
 * own deletion.
 */
#include <libvsrclient/MasterInformationLoader.h>

#include <libvsrclient/MasterInformation.h>

#include <common/proxies_master.h>

namespace VsrClient
{

MasterInformationLoader::MasterInformationLoader(QObject* parent) : QObject(parent)
{
}

MasterInformationLoader::~MasterInformationLoader() = default;

void MasterInformationLoader::load(QSharedPointer<Vsr::ProxyMaster> master)
{
    _masterInformation = new MasterInformation(parent());
    // Connected before load(), which emits loaded() at once when master is null.
    connect(_masterInformation, &MasterInformation::loaded, this, &MasterInformationLoader::_loadedSlot);
    _masterInformation->load(master);
}

void MasterInformationLoader::_loadedSlot()
{
    emit loaded(_masterInformation);
    deleteLater();
}

} // namespace VsrClient
