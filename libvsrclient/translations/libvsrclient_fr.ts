<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>Kio</translation>
    </message>
    <message>
        <source>MiB</source>
        <translation>Mio</translation>
    </message>
    <message>
        <source>GiB</source>
        <translation>Gio</translation>
    </message>
    <message>
        <source>TiB</source>
        <translation>Tio</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>%1 day(s), %2:%3:%4</source>
        <translation>%1 jour(s), %2:%3:%4</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>VsrClient::ACLManager</name>
    <message>
        <source>ERROR:Invalid</source>
        <translation>ERREUR:Invalide</translation>
    </message>
    <message>
        <source>User/%1</source>
        <translation>Utilisateur/%1</translation>
    </message>
    <message>
        <source>Group/%1</source>
        <translation>Groupe/%1</translation>
    </message>
    <message>
        <source>HSet/%1</source>
        <translation>Ensemble/%1</translation>
    </message>
    <message>
        <source>Everyone</source>
        <translation>Tout le monde</translation>
    </message>
    <message>
        <source>Custom access</source>
        <translation>Accès personnalisé</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>Gestionnaire</translation>
    </message>
    <message>
        <source>Shared</source>
        <translation>Partagé</translation>
    </message>
    <message>
        <source>Right %1 unknown, it will not be copied</source>
        <translation>Droit %1 inconnu, il ne sera pas copié</translation>
    </message>
    <message>
        <source>The access rights are not loaded: right %1 is refused</source>
        <translation>Les droits d&apos;accès ne sont pas chargés : le droit %1 est refusé</translation>
    </message>
    <message>
        <source>Right %1 is not registered by the server: it is refused</source>
        <translation>Le droit %1 n&apos;est pas enregistré par le serveur : il est refusé</translation>
    </message>
    <message>
        <source>The server registered a null access right</source>
        <translation>Le serveur a enregistré un droit d&apos;accès nul</translation>
    </message>
</context>
<context>
    <name>VsrClient::Catalog</name>
    <message>
        <source>Catalog item &apos;%1&apos; ACLs update failed</source>
        <translation>Échec de la mise à jour des listes de contrôle d&apos;accès de l&apos;élément de catalogue &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Unknown error: %1</source>
        <translation>Erreur inconnue : %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::DiodeEntry</name>
    <message>
        <source>Default diode</source>
        <translation>Diode par défaut</translation>
    </message>
</context>
<context>
    <name>VsrClient::DomainEntity</name>
    <message>
        <source>Unable to restore domain %1</source>
        <translation>Impossible de restaurer le domaine %1</translation>
    </message>
    <message>
        <source>Unable to resume domain %1</source>
        <translation>Impossible de reprendre le domaine %1</translation>
    </message>
    <message>
        <source>Unable to save domain %1</source>
        <translation>Impossible de sauvegarder le domaine %1</translation>
    </message>
    <message>
        <source>Unable to suspend domain %1</source>
        <translation>Impossible de suspendre le domaine %1</translation>
    </message>
    <message>
        <source>Unable to wake up domain %1</source>
        <translation>Impossible de réveiller le domaine %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::DomainEntry</name>
    <message>
        <source>Default domain</source>
        <translation>Domaine par défaut</translation>
    </message>
</context>
<context>
    <name>VsrClient::EntityEntryCatalog</name>
    <message>
        <source>Entry with ID %1 already exists, could not create</source>
        <translation>L&apos;entrée d&apos;identifiant %1 existe déjà, création impossible</translation>
    </message>
    <message>
        <source>No job manager to follow clone job %1</source>
        <translation>Aucun gestionnaire de tâches pour suivre la tâche de clonage %1</translation>
    </message>
    <message>
        <source>Clone job %1 for entity entry %2 (%3) was cancelled</source>
        <translation>La tâche de clonage %1 de l&apos;entrée d&apos;entité %2 (%3) a été annulée</translation>
    </message>
    <message>
        <source>Could not add new folder with name %1</source>
        <translation>Impossible d&apos;ajouter le nouveau dossier nommé %1</translation>
    </message>
    <message>
        <source>Folder not in cache. Could not request update.</source>
        <translation>Dossier absent du cache. Impossible de demander la mise à jour.</translation>
    </message>
    <message>
        <source>Folder &apos;%1&apos; update failed</source>
        <translation>Échec de la mise à jour du dossier &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Folder &apos;%1&apos; update failed.</source>
        <translation>Échec de la mise à jour du dossier &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Folder not in cache. Could not request delete.</source>
        <translation>Dossier absent du cache. Impossible de demander la suppression.</translation>
    </message>
    <message>
        <source>Could not delete folder &apos;%1&apos;</source>
        <translation>Impossible de supprimer le dossier &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Folder not in cache. Could not move.</source>
        <translation>Dossier absent du cache. Déplacement impossible.</translation>
    </message>
    <message>
        <source>Destination folder not in cache. Could not move</source>
        <translation>Dossier de destination absent du cache. Déplacement impossible</translation>
    </message>
    <message>
        <source>Operation forbidden: Can not move category in its own parent category.</source>
        <translation>Opération interdite : impossible de déplacer une catégorie dans sa propre catégorie parente.</translation>
    </message>
    <message>
        <source>Unable to add entry %1</source>
        <translation>Impossible d&apos;ajouter l&apos;entrée %1</translation>
    </message>
    <message>
        <source>Entity not in cache. Could not request update</source>
        <translation>Entité absente du cache. Impossible de demander la mise à jour</translation>
    </message>
    <message>
        <source>Entity &apos;%1&apos; update failed.</source>
        <translation>Échec de la mise à jour de l&apos;entité &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Entity not in cache. Could not request delete.</source>
        <translation>Entité absente du cache. Impossible de demander la suppression.</translation>
    </message>
    <message>
        <source>Entity &apos;%1&apos; could not be deleted.</source>
        <translation>L&apos;entité &apos;%1&apos; n&apos;a pas pu être supprimée.</translation>
    </message>
    <message>
        <source>Entity %1 could not be found in cache. Clone operation aborted.</source>
        <translation>L&apos;entité %1 est introuvable dans le cache. Clonage annulé.</translation>
    </message>
    <message>
        <source>Could not start clone operation for entity &apos;%1&apos;</source>
        <translation>Impossible de lancer le clonage de l&apos;entité &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Unable to clone entry %1: %2</source>
        <translation>Impossible de cloner l&apos;entrée %1 : %2</translation>
    </message>
    <message>
        <source>Unable to clone entry %1. Unknown error: %2</source>
        <translation>Impossible de cloner l&apos;entrée %1. Erreur inconnue : %2</translation>
    </message>
    <message>
        <source>Entity %1 could not be found in cache. The save state was not discarded.</source>
        <translation>L&apos;entité %1 est introuvable dans le cache. L&apos;état sauvegardé n&apos;a pas été supprimé.</translation>
    </message>
    <message>
        <source>Could not discard the save state from entity &apos;%1&apos;</source>
        <translation>Impossible de supprimer l&apos;état sauvegardé de l&apos;entité &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Entity moving failed with vsr error %1.</source>
        <translation>Échec du déplacement de l&apos;entité, erreur vsr %1.</translation>
    </message>
    <message>
        <source>Entity moving failed with unknown error %1.</source>
        <translation>Échec du déplacement de l&apos;entité, erreur inconnue %1.</translation>
    </message>
    <message>
        <source>Disk download failed with vsr error %1.</source>
        <translation>Échec du téléchargement du disque, erreur vsr %1.</translation>
    </message>
    <message>
        <source>Disk download failed with unknown error %1.</source>
        <translation>Échec du téléchargement du disque, erreur inconnue %1.</translation>
    </message>
</context>
<context>
    <name>VsrClient::EntityInfo</name>
    <message>
        <source>Could not load the information of entity %1: %2</source>
        <translation>Impossible de charger les informations de l&apos;entité %1 : %2</translation>
    </message>
</context>
<context>
    <name>VsrClient::EntityInfoHash</name>
    <message>
        <source>EntityInfo for entity with Id %1 already in cache</source>
        <translation>Les informations de l&apos;entité d&apos;identifiant %1 sont déjà dans le cache</translation>
    </message>
</context>
<context>
    <name>VsrClient::Entry</name>
    <message>
        <source>No session: the properties of the entry are not requested</source>
        <translation>Aucune session : les propriétés de l&apos;entrée ne sont pas demandées</translation>
    </message>
</context>
<context>
    <name>VsrClient::EntryPropertiesManager</name>
    <message>
        <source>The entry properties manager is not loaded: no properties requested</source>
        <translation>Le gestionnaire des propriétés d&apos;entrées n&apos;est pas chargé : aucune propriété demandée</translation>
    </message>
</context>
<context>
    <name>VsrClient::FileTransferClient</name>
    <message>
        <source>The remote file %1 has no usable local file name</source>
        <translation>Le fichier distant %1 n&apos;a pas de nom de fichier local utilisable</translation>
    </message>
    <message>
        <source>A problem occured while making the directory %1</source>
        <translation>Un problème est survenu lors de la création du répertoire %1</translation>
    </message>
    <message>
        <source>File download aborted. File %1 already exists.</source>
        <translation>Téléchargement du fichier annulé. Le fichier %1 existe déjà.</translation>
    </message>
</context>
<context>
    <name>VsrClient::GenericEntity</name>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
    <message>
        <source>Entity %1 answered no entry</source>
        <translation>L&apos;entité %1 n&apos;a renvoyé aucune entrée</translation>
    </message>
    <message>
        <source>Caught EntityError exception: %1, %2</source>
        <translation>Exception EntityError reçue : %1, %2</translation>
    </message>
    <message>
        <source>Caught unknown exception: %1</source>
        <translation>Exception inconnue reçue : %1</translation>
    </message>
    <message>
        <source>The platform refused the request.</source>
        <translation>La plateforme a refusé la demande.</translation>
    </message>
    <message>
        <source>Unable to define entity %1</source>
        <translation>Impossible de définir l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to open the console of entity %1</source>
        <translation>Impossible d&apos;ouvrir la console de l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to remove entity %1</source>
        <translation>Impossible de supprimer l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to shutdown entity %1</source>
        <translation>Impossible d&apos;éteindre l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to start entity %1</source>
        <translation>Impossible de démarrer l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to stop entity %1</source>
        <translation>Impossible d&apos;arrêter l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to undefine entity %1</source>
        <translation>Impossible de dédéfinir l&apos;entité %1</translation>
    </message>
    <message>
        <source>You may not use this console.</source>
        <translation>Vous n&apos;avez pas le droit d&apos;utiliser cette console.</translation>
    </message>
</context>
<context>
    <name>VsrClient::HybridNetcardEntry</name>
    <message>
        <source>Default hybrid card</source>
        <translation>Carte hybride par défaut</translation>
    </message>
</context>
<context>
    <name>VsrClient::IsoManager</name>
    <message>
        <source>Failed to get a valid file transfer proxy for file %1: %2</source>
        <translation>Impossible d&apos;obtenir un proxy de transfert valide pour le fichier %1 : %2</translation>
    </message>
    <message>
        <source>Failed to get a valid file transfer proxy for file %1. Unknown error: </source>
        <translation>Impossible d&apos;obtenir un proxy de transfert valide pour le fichier %1. Erreur inconnue : </translation>
    </message>
    <message>
        <source>Upload of ISO file %1 failed: %2</source>
        <translation>Échec de l&apos;envoi du fichier ISO %1 : %2</translation>
    </message>
    <message>
        <source>Unable to delete iso file %1</source>
        <translation>Impossible de supprimer le fichier ISO %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::JobManager</name>
    <message>
        <source>The platform gave no job %1</source>
        <translation>La plateforme n&apos;a fourni aucune tâche %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::MacAddressManager</name>
    <message>
        <source>The vendor list could not be loaded: %1</source>
        <translation>La liste des fabricants n&apos;a pas pu être chargée : %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::MasterInformation</name>
    <message>
        <source>The platform master&apos;s details can not be loaded without its proxy</source>
        <translation>Les détails du maître de la plateforme ne peuvent pas être chargés sans son proxy</translation>
    </message>
    <message>
        <source>The platform master gave no tracer</source>
        <translation>Le maître de la plateforme n&apos;a fourni aucun traceur</translation>
    </message>
</context>
<context>
    <name>VsrClient::NodeInformation</name>
    <message>
        <source>The node&apos;s details can not be loaded without its proxy</source>
        <translation>Les détails du nœud ne peuvent pas être chargés sans son proxy</translation>
    </message>
    <message>
        <source>%1Plug : %2 / Device : %3
</source>
        <translation>%1Connecteur : %2 / Périphérique : %3
</translation>
    </message>
    <message>
        <source>reason:</source>
        <translation>raison :</translation>
    </message>
    <message>
        <source>KVM</source>
        <translation>KVM</translation>
    </message>
    <message>
        <source>Hybrid netcard</source>
        <translation>Carte réseau hybride</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>Point d&apos;accès Wi-Fi</translation>
    </message>
    <message>
        <source>The node has no monitor</source>
        <translation>Le nœud n&apos;a pas de moniteur</translation>
    </message>
</context>
<context>
    <name>VsrClient::NodeMonitor</name>
    <message>
        <source>The monitoring data of the node can not be loaded: %1</source>
        <translation>Les données de surveillance du nœud ne peuvent pas être chargées : %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::PlatformMonitor</name>
    <message>
        <source>No session to follow the node with: %1</source>
        <translation>Aucune session pour suivre le nœud : %1</translation>
    </message>
    <message>
        <source>The node %1 can not be reached: %2</source>
        <translation>Le nœud %1 est injoignable : %2</translation>
    </message>
    <message>
        <source>The node %1 is not a node of the platform</source>
        <translation>Le nœud %1 n&apos;est pas un nœud de la plateforme</translation>
    </message>
    <message>
        <source>The platform&apos;s nodes can not be listed: %1</source>
        <translation>Les nœuds de la plateforme ne peuvent pas être listés : %1</translation>
    </message>
    <message>
        <source>The new node %1 can not be followed: %2</source>
        <translation>Le nouveau nœud %1 ne peut pas être suivi : %2</translation>
    </message>
    <message>
        <source>The new node %1 can not be followed</source>
        <translation>Le nouveau nœud %1 ne peut pas être suivi</translation>
    </message>
</context>
<context>
    <name>VsrClient::ResourceManager</name>
    <message>
        <source>Resource lock file %1 could not be created</source>
        <translation>Le fichier de verrou de la ressource %1 n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>Resource %1 is not cached: its key is no plain file name</source>
        <translation>La ressource %1 n&apos;est pas mise en cache : sa clé n&apos;est pas un simple nom de fichier</translation>
    </message>
    <message>
        <source>Resource %1 couldn&apos;t be downloaded: %2</source>
        <translation>La ressource %1 n&apos;a pas pu être téléchargée : %2</translation>
    </message>
    <message>
        <source>Resource %1 couldn&apos;t be uploaded: %2</source>
        <translation>La ressource %1 n&apos;a pas pu être envoyée : %2</translation>
    </message>
    <message>
        <source>Resource %1 couldn&apos;t be removed: %2</source>
        <translation>La ressource %1 n&apos;a pas pu être supprimée : %2</translation>
    </message>
</context>
<context>
    <name>VsrClient::ServiceDetails</name>
    <message>
        <source>No session to follow the service with: %1</source>
        <translation>Aucune session pour suivre le service : %1</translation>
    </message>
    <message>
        <source>No session to follow the service with</source>
        <translation>Aucune session pour suivre le service</translation>
    </message>
    <message>
        <source>Caught Ice exception: %1</source>
        <translation>Exception Ice interceptée : %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::Session</name>
    <message>
        <source>Caught Ice exception: %1</source>
        <translation>Exception Ice interceptée : %1</translation>
    </message>
    <message>
        <source>The platform master answered no proxy to %1</source>
        <translation>Le maître de la plateforme n&apos;a fourni aucun proxy pour %1</translation>
    </message>
</context>
<context>
    <name>VsrClient::SwitchEntry</name>
    <message>
        <source>Default switch</source>
        <translation>Commutateur par défaut</translation>
    </message>
</context>
<context>
    <name>VsrClient::Topology</name>
    <message>
        <source>Entity is unrecognized (type:&apos;%1&apos;).</source>
        <translation>Entité non reconnue (type : &apos;%1&apos;).</translation>
    </message>
    <message>
        <source>Unable to fetch the entry of an entity: %1</source>
        <translation>Impossible de récupérer l&apos;entrée d&apos;une entité : %1</translation>
    </message>
    <message>
        <source>Unable to remove entity %1</source>
        <translation>Impossible de supprimer l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to remove wire %1</source>
        <translation>Impossible de supprimer le câble %1</translation>
    </message>
    <message>
        <source>the session has ended</source>
        <translation>la session est terminée</translation>
    </message>
    <message>
        <source>the platform listed an entity without its proxy</source>
        <translation>la plateforme a listé une entité sans son proxy</translation>
    </message>
    <message>
        <source>the platform sent none; you may not be allowed to read it</source>
        <translation>la plateforme n&apos;en a envoyé aucune ; vous n&apos;avez peut-être pas le droit de la lire</translation>
    </message>
    <message>
        <source>Unable to build a wire without its proxy</source>
        <translation>Impossible de construire un câble sans son proxy</translation>
    </message>
    <message>
        <source>Failed to create wire</source>
        <translation>Échec de la création du câble</translation>
    </message>
    <message>
        <source>Failed to create entity</source>
        <translation>Échec de la création de l&apos;entité</translation>
    </message>
    <message>
        <source>Unable to remove entity %1</source>
        <translation>Impossible de supprimer l&apos;entité %1</translation>
    </message>
    <message>
        <source>Unable to remove wire %1</source>
        <translation>Impossible de supprimer le câble %1</translation>
    </message>
    <message>
        <source>Entity %1 was not found. Unable to update layout</source>
        <translation>Entité %1 introuvable. Impossible de mettre à jour sa disposition</translation>
    </message>
    <message>
        <source>No local cache for the background image of topology %1</source>
        <translation>Pas de cache local pour l&apos;image de fond de la topologie %1</translation>
    </message>
    <message>
        <source>A problem occured while making the directory %1</source>
        <translation>Un problème est survenu lors de la création du répertoire %1</translation>
    </message>
    <message>
        <source>File download aborted. File %1 already exists.</source>
        <translation>Téléchargement du fichier annulé. Le fichier %1 existe déjà.</translation>
    </message>
    <message>
        <source>The platform gave no transfer for the background image</source>
        <translation>La plateforme n&apos;a fourni aucun transfert pour l&apos;image de fond</translation>
    </message>
    <message>
        <source>Unable to update &apos;%1&apos; access control policies.</source>
        <translation>Impossible de mettre à jour les politiques de contrôle d&apos;accès de &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
</context>
<context>
    <name>VsrClient::TopologyEntryCatalog</name>
    <message>
        <source>Clone job %1 for topology entry %2 (%3) was cancelled</source>
        <translation>La tâche de clonage %1 de l&apos;entrée de topologie %2 (%3) a été annulée</translation>
    </message>
    <message>
        <source>Topology not in cache. Could not request fix</source>
        <translation>Topologie absente du cache. Impossible de demander la réparation</translation>
    </message>
    <message>
        <source>Could not fix topology &apos;%1&apos;</source>
        <translation>Impossible de réparer la topologie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Topology not in cache. Could not request clone</source>
        <translation>Topologie absente du cache. Impossible de demander le clonage</translation>
    </message>
    <message>
        <source>Could not start clone operation for topology &apos;%1&apos;</source>
        <translation>Impossible de lancer le clonage de la topologie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Unable to clone entry %1: %2</source>
        <translation>Impossible de cloner l&apos;entrée %1 : %2</translation>
    </message>
    <message>
        <source>Unable to clone entry %1. Unknown error: %2</source>
        <translation>Impossible de cloner l&apos;entrée %1. Erreur inconnue : %2</translation>
    </message>
    <message>
        <source>Topology not in cache. Could not set screenshot fix</source>
        <translation>Topologie absente du cache. Impossible de définir la capture d&apos;écran</translation>
    </message>
    <message>
        <source>Could not set screenshot for topology &apos;%1&apos;</source>
        <translation>Impossible de définir la capture d&apos;écran de la topologie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Topology not in cache. Could not request update</source>
        <translation>Topologie absente du cache. Impossible de demander la mise à jour</translation>
    </message>
    <message>
        <source>Topology &apos;%1&apos; update failed.</source>
        <translation>Échec de la mise à jour de la topologie &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>VsrClient::TopologyGateEntry</name>
    <message>
        <source>Default topology gate</source>
        <translation>Passerelle de topologie par défaut</translation>
    </message>
</context>
<context>
    <name>VsrClient::TopologyManager</name>
    <message>
        <source>Unhandled Exception %1 in begin_%2</source>
        <translation>Exception %1 non traitée dans begin_%2</translation>
    </message>
    <message>
        <source>Invalid entity information proxy for entity %1: %2</source>
        <translation>Proxy d&apos;informations d&apos;entité invalide pour l&apos;entité %1 : %2</translation>
    </message>
    <message>
        <source>Topology is not in cache. Could not request unload.</source>
        <translation>Topologie absente du cache. Impossible de demander son déchargement.</translation>
    </message>
    <message>
        <source>Topology is not in cache. Could not delete.</source>
        <translation>Topologie absente du cache. Impossible de la supprimer.</translation>
    </message>
    <message>
        <source>Could not unload topology &apos;%1&apos;</source>
        <translation>Impossible de décharger la topologie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Could not delete topology &apos;%1&apos;</source>
        <translation>Impossible de supprimer la topologie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Unknown exception: %1</source>
        <translation>Exception inconnue : %1</translation>
    </message>
    <message>
        <source>The topology was unloaded before its save completed.</source>
        <translation>La topologie a été déchargée avant la fin de son enregistrement.</translation>
    </message>
</context>
<context>
    <name>VsrClient::UserManager</name>
    <message>
        <source>Could not add group: no group data or no user manager</source>
        <translation>Impossible d&apos;ajouter le groupe : aucune donnée de groupe ou aucun gestionnaire d&apos;utilisateurs</translation>
    </message>
    <message>
        <source>Could not add group %1. Please contact your administrator.</source>
        <translation>Impossible d&apos;ajouter le groupe %1. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Could not update group: no group data or no user manager</source>
        <translation>Impossible de mettre à jour le groupe : aucune donnée de groupe ou aucun gestionnaire d&apos;utilisateurs</translation>
    </message>
    <message>
        <source>Could not update group %1 (ID:%2)</source>
        <translation>Impossible de mettre à jour le groupe %1 (ID:%2)</translation>
    </message>
    <message>
        <source>Could not delete group %1 (ID:%2).
A group needs to be empty to be deleted.</source>
        <translation>Impossible de supprimer le groupe %1 (ID:%2).
Un groupe doit être vide pour être supprimé.</translation>
    </message>
    <message>
        <source>Could not delete user %1 (ID:%2)</source>
        <translation>Impossible de supprimer l&apos;utilisateur %1 (ID:%2)</translation>
    </message>
    <message>
        <source>Could not clone user: no user data or no user manager</source>
        <translation>Impossible de cloner l&apos;utilisateur : aucune donnée d&apos;utilisateur ou aucun gestionnaire d&apos;utilisateurs</translation>
    </message>
    <message>
        <source>Could not clone user %1 (ID:%2)</source>
        <translation>Impossible de cloner l&apos;utilisateur %1 (ID:%2)</translation>
    </message>
    <message>
        <source>Could not build user node. User data is null</source>
        <translation>Impossible de construire le nœud de l&apos;utilisateur. Les données de l&apos;utilisateur sont nulles</translation>
    </message>
    <message>
        <source>User with ID %1 already registered.</source>
        <translation>L&apos;utilisateur d&apos;identifiant %1 est déjà enregistré.</translation>
    </message>
    <message>
        <source>Could not build group node. Group data is null</source>
        <translation>Impossible de construire le nœud du groupe. Les données du groupe sont nulles</translation>
    </message>
    <message>
        <source>Group with ID %1 already registered.</source>
        <translation>Le groupe d&apos;identifiant %1 est déjà enregistré.</translation>
    </message>
    <message>
        <source>Could not build API key node. API key data is null</source>
        <translation>Impossible de construire le nœud de la clé d&apos;API. Les données de la clé d&apos;API sont nulles</translation>
    </message>
    <message>
        <source>API key with ID %1 already registered.</source>
        <translation>La clé d&apos;API d&apos;identifiant %1 est déjà enregistrée.</translation>
    </message>
    <message>
        <source>Session %1 is already registered.</source>
        <translation>La session %1 est déjà enregistrée.</translation>
    </message>
    <message>
        <source>Unhandled Exception %1 in begin_%2</source>
        <translation>Exception %1 non traitée dans begin_%2</translation>
    </message>
</context>
<context>
    <name>VsrClient::WifiAPEntry</name>
    <message>
        <source>Default Wi-Fi AP</source>
        <translation>Point d&apos;accès Wi-Fi par défaut</translation>
    </message>
</context>
</TS>
