<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>&lt;p&gt;© &lt;a href=&quot;https://www.ostrelle.com&quot;&gt;OSTRELLE&lt;/a&gt;. All rights reserved.&lt;/p&gt;</source>
        <translation>&lt;p&gt;© &lt;a href=&quot;https://www.ostrelle.com&quot;&gt;OSTRELLE&lt;/a&gt;. Tous droits réservés.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>AccessRightDialog</name>
    <message>
        <source>Access Rights</source>
        <translation>Droits d&apos;accès</translation>
    </message>
</context>
<context>
    <name>AccessRightWidget</name>
    <message>
        <source>Access policies:</source>
        <translation>Règles d&apos;accès :</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
</context>
<context>
    <name>AccountDialog</name>
    <message>
        <source>Account settings</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>First name:</source>
        <translation>Prénom :</translation>
    </message>
    <message>
        <source>Last name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Current password:</source>
        <translation>Mot de passe actuel :</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Confirm password:</source>
        <translation>Confirmer le mot de passe :</translation>
    </message>
    <message>
        <source>Generate password</source>
        <translation>Générer un mot de passe</translation>
    </message>
    <message>
        <source>Generate a random password</source>
        <translation>Générer un mot de passe aléatoire</translation>
    </message>
</context>
<context>
    <name>ApiKeyEditDialog</name>
    <message>
        <source>API key editor</source>
        <translation>Éditeur de clé d&apos;API</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Clé :</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Utilisateur :</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
</context>
<context>
    <name>ApiKeysManagerWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>New key</source>
        <translation>Nouvelle clé</translation>
    </message>
    <message>
        <source>Copy key</source>
        <translation>Copier la clé</translation>
    </message>
    <message>
        <source>Copy key to clipboard</source>
        <translation>Copier la clé dans le presse-papiers</translation>
    </message>
    <message>
        <source>Edit key</source>
        <translation>Modifier la clé</translation>
    </message>
    <message>
        <source>Delete key</source>
        <translation>Supprimer la clé</translation>
    </message>
</context>
<context>
    <name>ApplicationSettingsDialog</name>
    <message>
        <source>Application settings</source>
        <translation>Paramètres de l&apos;application</translation>
    </message>
</context>
<context>
    <name>CaptureJobDialog</name>
    <message>
        <source>Capture job</source>
        <translation>Tâche de capture</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop selected running capture</source>
        <translation>Arrêter la capture en cours sélectionnée</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Download selected capture files</source>
        <translation>Télécharger les fichiers de capture sélectionnés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete selected capture jobs</source>
        <translation>Supprimer les tâches de capture sélectionnées</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Reuse settings</source>
        <translation>Réutiliser les réglages</translation>
    </message>
    <message>
        <source>Reuse capture settings</source>
        <translation>Réutiliser les réglages de capture</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Voir</translation>
    </message>
    <message>
        <source>View the current capture (live)</source>
        <translation>Voir la capture en cours (en direct)</translation>
    </message>
</context>
<context>
    <name>CloneTableWidget</name>
    <message>
        <source>Number of clones:</source>
        <translation>Nombre de clones :</translation>
    </message>
    <message>
        <source>Current name</source>
        <translation>Nom actuel</translation>
    </message>
    <message>
        <source>Clone name</source>
        <translation>Nom du clone</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <source>Veslora - Connection</source>
        <translation>Veslora - Connexion</translation>
    </message>
    <message>
        <source>platforms</source>
        <translation>plateformes</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>Se souvenir de moi</translation>
    </message>
    <message>
        <source>Delete server</source>
        <translation>Supprimer le serveur</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Delete current server selected&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Supprimer le serveur sélectionné&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Se connecter</translation>
    </message>
</context>
<context>
    <name>Cpn::AccessRightDialog</name>
    <message>
        <source>Apply to all</source>
        <translation>Appliquer à tous</translation>
    </message>
</context>
<context>
    <name>Cpn::AccessRightModel</name>
    <message>
        <source>ERROR:Invalid</source>
        <translation>ERREUR:Invalide</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Permission Level</source>
        <translation>Niveau d&apos;autorisation</translation>
    </message>
</context>
<context>
    <name>Cpn::AccessRightSubjectModel</name>
    <message>
        <source>Everyone</source>
        <translation>Tout le monde</translation>
    </message>
    <message>
        <source>User/%1</source>
        <translation>Utilisateur/%1</translation>
    </message>
    <message>
        <source>Group/%1</source>
        <translation>Groupe/%1</translation>
    </message>
</context>
<context>
    <name>Cpn::AccessRightWidget</name>
    <message>
        <source>You are not allowed to modify access policies for this entry.</source>
        <translation>Vous n&apos;êtes pas autorisé à modifier les règles d&apos;accès de cette entrée.</translation>
    </message>
</context>
<context>
    <name>Cpn::AccountDialog</name>
    <message>
        <source>At least %1 characters</source>
        <translation>Au moins %1 caractères</translation>
    </message>
    <message>
        <source>Needed to change the password</source>
        <translation>Nécessaire pour changer le mot de passe</translation>
    </message>
    <message>
        <source>Account settings</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>Your account could not be read from the server.</source>
        <translation>Votre compte n&apos;a pas pu être lu sur le serveur.</translation>
    </message>
    <message>
        <source>The connection to the server was lost before the server confirmed the change: your account may not have been changed.</source>
        <translation>La connexion au serveur a été perdue avant que le serveur ne confirme la modification : votre compte n&apos;a peut-être pas été modifié.</translation>
    </message>
    <message>
        <source>You are no longer connected to the server: your account cannot be changed.</source>
        <translation>Vous n&apos;êtes plus connecté au serveur : votre compte ne peut pas être modifié.</translation>
    </message>
    <message>
        <source>The platform&apos;s user manager is not available: your account cannot be changed.</source>
        <translation>Le gestionnaire des utilisateurs de la plateforme n&apos;est pas disponible : votre compte ne peut pas être modifié.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>The current password is wrong. Your account was not changed.</source>
        <translation>Le mot de passe actuel est erroné. Votre compte n&apos;a pas été modifié.</translation>
    </message>
    <message>
        <source>The current password could not be checked. Your account was not changed.</source>
        <translation>Le mot de passe actuel n&apos;a pas pu être vérifié. Votre compte n&apos;a pas été modifié.</translation>
    </message>
    <message>
        <source>The server did not change your account.</source>
        <translation>Le serveur n&apos;a pas modifié votre compte.</translation>
    </message>
</context>
<context>
    <name>Cpn::AccountFormChecks</name>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>Le mot de passe doit comporter au moins %1 caractères.</translation>
    </message>
    <message>
        <source>This field must not be empty.</source>
        <translation>Ce champ ne doit pas être vide.</translation>
    </message>
    <message>
        <source>The password and its confirmation differ.</source>
        <translation>Le mot de passe et sa confirmation diffèrent.</translation>
    </message>
</context>
<context>
    <name>Cpn::AddDiskPage</name>
    <message>
        <source>Another disk already has this name</source>
        <translation>Un autre disque porte déjà ce nom</translation>
    </message>
</context>
<context>
    <name>Cpn::AddDiskSubPage</name>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Disk size (GB)</source>
        <translation>Taille du disque (Go)</translation>
    </message>
    <message>
        <source>Disk name cannot contain a / and must not be empty</source>
        <translation>Le nom du disque ne peut pas contenir de / et ne doit pas être vide</translation>
    </message>
    <message>
        <source>Disk name cannot contain a \ or a control character, start with a dot or be longer than 255 bytes</source>
        <translation>Le nom du disque ne peut pas contenir de \ ni de caractère de contrôle, commencer par un point ni dépasser 255 octets</translation>
    </message>
    <message>
        <source>Disk %1</source>
        <translation>Disque %1</translation>
    </message>
    <message>
        <source>Empty Disk</source>
        <translation>Aucun disque</translation>
    </message>
    <message>
        <source>There are no disks</source>
        <translation>Il n&apos;y a aucun disque</translation>
    </message>
</context>
<context>
    <name>Cpn::ApiKeysManagerWidget</name>
    <message>
        <source>Filter these API keys...</source>
        <translation>Filtrer ces clés d&apos;API...</translation>
    </message>
    <message>
        <source>Disconnected, closing dialog</source>
        <translation>Déconnecté, fermeture de la boîte de dialogue</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Unable to add the API Key</source>
        <translation>Impossible d&apos;ajouter la clé d&apos;API</translation>
    </message>
    <message>
        <source>Unable to update the API Key %1</source>
        <translation>Impossible de mettre à jour la clé d&apos;API %1</translation>
    </message>
    <message>
        <source>The API Key has been deleted</source>
        <translation>La clé d&apos;API a été supprimée</translation>
    </message>
    <message>
        <source>Do you really want to delete these keys ?</source>
        <translation>Voulez-vous vraiment supprimer ces clés ?</translation>
    </message>
    <message>
        <source>Unable to delete the API Key %1</source>
        <translation>Impossible de supprimer la clé d&apos;API %1</translation>
    </message>
</context>
<context>
    <name>Cpn::ApiKeysModel</name>
    <message>
        <source>User</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clé</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>Cpn::ArchiveItem</name>
    <message>
        <source>&lt;b&gt;Name:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;b&gt;Nom :&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
</context>
<context>
    <name>Cpn::ArchiveTreeModel</name>
    <message>
        <source>Entities</source>
        <translation>Entités</translation>
    </message>
    <message>
        <source>Topologies</source>
        <translation>Topologies</translation>
    </message>
</context>
<context>
    <name>Cpn::BootPage</name>
    <message>
        <source>CD-ROM %1</source>
        <translation>CD-ROM %1</translation>
    </message>
    <message>
        <source>CD-ROM %1 (%2)</source>
        <translation>CD-ROM %1 (%2)</translation>
    </message>
    <message>
        <source>Disk %1</source>
        <translation>Disque %1</translation>
    </message>
    <message>
        <source>Netcard %1</source>
        <translation>Carte réseau %1</translation>
    </message>
    <message>
        <source>Console count</source>
        <translation>Nombre de consoles</translation>
    </message>
    <message>
        <source>No boot options</source>
        <translation>Aucune option de démarrage</translation>
    </message>
    <message>
        <source>UEFI</source>
        <translation>UEFI</translation>
    </message>
    <message>
        <source>Legacy</source>
        <translation>Hérité (BIOS)</translation>
    </message>
    <message>
        <source>Show boot menu</source>
        <translation>Afficher le menu de démarrage</translation>
    </message>
    <message>
        <source>Kernel: </source>
        <translation>Noyau : </translation>
    </message>
    <message>
        <source>Initrd: </source>
        <translation>Initrd : </translation>
    </message>
    <message>
        <source>Command line: </source>
        <translation>Ligne de commande : </translation>
    </message>
    <message>
        <source>Other device (%1)</source>
        <translation>Autre périphérique (%1)</translation>
    </message>
</context>
<context>
    <name>Cpn::ButtonPage</name>
    <message>
        <source>Switch</source>
        <translation>Commutateur</translation>
    </message>
    <message>
        <source>Diode</source>
        <translation>Diode</translation>
    </message>
    <message>
        <source>Topology Gate</source>
        <translation>Passerelle de topologie</translation>
    </message>
    <message>
        <source>Wifi AP</source>
        <translation>Point d&apos;accès Wi-Fi</translation>
    </message>
    <message>
        <source>Hybrid Netcard</source>
        <translation>Carte réseau hybride</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domaine</translation>
    </message>
</context>
<context>
    <name>Cpn::CaptureJobDialog</name>
    <message>
        <source>%1: capture job management</source>
        <translation>%1 : gestion des tâches de capture</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was undefined. Operation aborted.</source>
        <translation>« %1 » a été dédéfinie. Opération abandonnée.</translation>
    </message>
    <message>
        <source>Do you really want to delete the selected capture job ?</source>
        <translation>Voulez-vous vraiment supprimer la tâche de capture sélectionnée ?</translation>
    </message>
    <message>
        <source>Do you really want to delete the selected capture jobs ?</source>
        <translation>Voulez-vous vraiment supprimer les tâches de capture sélectionnées ?</translation>
    </message>
    <message>
        <source>Confirmation required</source>
        <translation>Confirmation requise</translation>
    </message>
    <message>
        <source>

WARNING:This operation can not be undone.
Would you like to continue anyway ?</source>
        <translation>

ATTENTION : cette opération est irréversible.
Voulez-vous continuer malgré tout ?</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is already being downloaded.
Please wait...</source>
        <translation>Le fichier « %1 » est déjà en cours de téléchargement.
Veuillez patienter...</translation>
    </message>
    <message>
        <source>The capture &apos;%1&apos; could not be downloaded: %2</source>
        <translation>La capture « %1 » n&apos;a pas pu être téléchargée : %2</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Le fichier existe déjà</translation>
    </message>
    <message>
        <source>The file currently exists, do you really want to overwrite ?</source>
        <translation>Le fichier existe déjà, voulez-vous vraiment le remplacer ?</translation>
    </message>
    <message>
        <source>File is empty</source>
        <translation>Fichier vide</translation>
    </message>
    <message>
        <source>The file is currently empty</source>
        <translation>Le fichier est vide pour l&apos;instant</translation>
    </message>
    <message>
        <source>The capture couldn&apos;t be downloaded because it doesn&apos;t exist on the server</source>
        <translation>La capture n&apos;a pas pu être téléchargée car elle n&apos;existe pas sur le serveur</translation>
    </message>
    <message>
        <source>Capture viewer</source>
        <translation>Visionneuse de captures</translation>
    </message>
    <message>
        <source>The capture was saved as %1, but the capture viewer %2 could not be started.</source>
        <translation>La capture a été enregistrée sous %1, mais la visionneuse de captures %2 n&apos;a pas pu être lancée.</translation>
    </message>
    <message>
        <source>The capture was saved as %1.</source>
        <translation>La capture a été enregistrée sous %1.</translation>
    </message>
    <message>
        <source>No program to open capture files was found: install one, such as Wireshark, or name it in the &quot;%1&quot; setting.</source>
        <translation>Aucun programme pour ouvrir les fichiers de capture n&apos;a été trouvé : installez-en un, comme Wireshark, ou indiquez-le dans le réglage « %1 ».</translation>
    </message>
    <message>
        <source>No capture viewer</source>
        <translation>Aucune visionneuse de captures</translation>
    </message>
</context>
<context>
    <name>Cpn::CaptureJobModel</name>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Date de fin</translation>
    </message>
    <message>
        <source>Time limit</source>
        <translation>Limite de temps</translation>
    </message>
    <message>
        <source>Packet limit</source>
        <translation>Limite de paquets</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtres</translation>
    </message>
    <message>
        <source>Packet count</source>
        <translation>Nombre de paquets</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>Cpn::CaptureStream</name>
    <message>
        <source>The capture stream could not be stopped: %1</source>
        <translation>Le flux de capture n&apos;a pas pu être arrêté : %1</translation>
    </message>
    <message>
        <source>The capture viewer does not keep up with the stream: the stream to it is stopped</source>
        <translation>Le visualiseur de capture ne suit pas le flux : le flux vers lui est arrêté</translation>
    </message>
</context>
<context>
    <name>Cpn::ConnectionDialog</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Confirmation required</source>
        <translation>Confirmation requise</translation>
    </message>
    <message>
        <source>Do you really want to delete the server %1 ?</source>
        <translation>Voulez-vous vraiment supprimer le serveur %1 ?</translation>
    </message>
</context>
<context>
    <name>Cpn::ConnectionStatusWidget</name>
    <message>
        <source>Connected (azertyuiopqsdfghjklm@255.255.255.255)</source>
        <translation>Connecté (azertyuiopqsdfghjklm@255.255.255.255)</translation>
    </message>
    <message>
        <source>Connected (%1@%2)</source>
        <translation>Connecté (%1@%2)</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Loading ...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>An error occured</source>
        <translation>Une erreur s&apos;est produite</translation>
    </message>
</context>
<context>
    <name>Cpn::CpnDialogHandler</name>
    <message>
        <source>Source was deleted. Operation aborted.</source>
        <translation>La source a été supprimée. Opération annulée.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>Cpn::CpnMainWindow</name>
    <message>
        <source>caprona %1 MIRAL - OSTRELLE</source>
        <translation>caprona %1 MIRAL - OSTRELLE</translation>
    </message>
    <message>
        <source>Saving topologies...</source>
        <translation>Enregistrement des topologies...</translation>
    </message>
    <message>
        <source>caprona - Login window</source>
        <translation>caprona - Fenêtre de connexion</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion en cours...</translation>
    </message>
    <message>
        <source>Initialization</source>
        <translation>Initialisation</translation>
    </message>
    <message>
        <source>Initialization failed</source>
        <translation>Échec de l&apos;initialisation</translation>
    </message>
    <message>
        <source>Connected (%1@%2)</source>
        <translation>Connecté (%1@%2)</translation>
    </message>
    <message>
        <source>Session established</source>
        <translation>Session établie</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Connexion perdue</translation>
    </message>
    <message>
        <source>Connection to server lost.</source>
        <translation>Connexion au serveur perdue.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Chargement des données...</translation>
    </message>
    <message>
        <source>Loading: %1</source>
        <translation>Chargement : %1</translation>
    </message>
    <message>
        <source>Completed: %1</source>
        <translation>Terminé : %1</translation>
    </message>
    <message numerus="yes">
        <source>%n entities left</source>
        <translation>
            <numerusform>%n entité restante</numerusform>
            <numerusform>%n entités restantes</numerusform>
        </translation>
    </message>
    <message>
        <source>Entity catalog</source>
        <translation>Catalogue d&apos;entités</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>User Manager</source>
        <translation>Gestionnaire d&apos;utilisateurs</translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation>Échec de la requête</translation>
    </message>
    <message>
        <source>Platform Monitor</source>
        <translation>Surveillance de la plateforme</translation>
    </message>
</context>
<context>
    <name>Cpn::CustomRightDialog</name>
    <message>
        <source>Generate new mac addresses</source>
        <translation>Générer de nouvelles adresses MAC</translation>
    </message>
</context>
<context>
    <name>Cpn::DetailsPage</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Use as hub</source>
        <translation>Utilisé comme concentrateur</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Spanning Tree Protocol</source>
        <translation>Protocole Spanning Tree</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>UUID</source>
        <translation>UUID</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Créé le</translation>
    </message>
    <message>
        <source>Last modified</source>
        <translation>Modifié le</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Modèle</translation>
    </message>
</context>
<context>
    <name>Cpn::DiskSubPage</name>
    <message>
        <source>Empty disk</source>
        <translation>Aucun disque</translation>
    </message>
    <message>
        <source>There are no disks</source>
        <translation>Il n&apos;y a aucun disque</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Real / virtual size:</source>
        <translation>Taille réelle / virtuelle :</translation>
    </message>
    <message>
        <source>Download disk</source>
        <translation>Télécharger le disque</translation>
    </message>
    <message>
        <source>Disk %1</source>
        <translation>Disque %1</translation>
    </message>
    <message>
        <source>Confirmation required</source>
        <translation>Confirmation requise</translation>
    </message>
    <message>
        <source>Do you really want to change the disk bus ? Changing this setting may make the system unable to boot the OS.</source>
        <translation>Voulez-vous vraiment changer le bus du disque ? Ce changement peut empêcher le système de démarrer le système d&apos;exploitation.</translation>
    </message>
    <message>
        <source>Select destination file</source>
        <translation>Choisir le fichier de destination</translation>
    </message>
    <message>
        <source>File %1 successfully downloaded</source>
        <translation>Fichier %1 téléchargé avec succès</translation>
    </message>
    <message>
        <source>Download of %1 to %2 failed</source>
        <translation>Échec du téléchargement de %1 vers %2</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>Cpn::DomainIsoSubPage</name>
    <message>
        <source>Empty CD</source>
        <translation>Aucun CD</translation>
    </message>
    <message>
        <source>There are no CD ROMs</source>
        <translation>Il n&apos;y a aucun lecteur de CD-ROM</translation>
    </message>
    <message>
        <source>Connected: </source>
        <translation>Connecté : </translation>
    </message>
    <message>
        <source>Source: </source>
        <translation>Source : </translation>
    </message>
    <message>
        <source>Bus: </source>
        <translation>Bus : </translation>
    </message>
    <message>
        <source>CD/DVD %1</source>
        <translation>CD/DVD %1</translation>
    </message>
</context>
<context>
    <name>Cpn::EntitiesModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Compresser</translation>
    </message>
</context>
<context>
    <name>Cpn::EntitiesSettingsPage</name>
    <message>
        <source>Entities</source>
        <translation>Entités</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityCatalogModel</name>
    <message>
        <source>%1@%2</source>
        <translation>%1@%2</translation>
    </message>
    <message>
        <source>Folder already in cache</source>
        <translation>Dossier déjà dans le cache</translation>
    </message>
    <message>
        <source>Entity item already in cache.</source>
        <translation>Élément d&apos;entité déjà dans le cache.</translation>
    </message>
    <message>
        <source>Folder not in cache, can not delete.</source>
        <translation>Dossier absent du cache, suppression impossible.</translation>
    </message>
    <message>
        <source>Entity not in cache</source>
        <translation>Entité absente du cache</translation>
    </message>
    <message>
        <source>Could not update &apos;%1&apos;. Folder is invalid.</source>
        <translation>Impossible de mettre à jour &apos;%1&apos;. Le dossier est invalide.</translation>
    </message>
    <message>
        <source>Could not update &apos;%1&apos;. Entity is invalid.</source>
        <translation>Impossible de mettre à jour &apos;%1&apos;. L&apos;entité est invalide.</translation>
    </message>
    <message>
        <source>Destination folder not in cache. Could not move entity.</source>
        <translation>Dossier de destination absent du cache. Impossible de déplacer l&apos;entité.</translation>
    </message>
    <message>
        <source>Entity not in cache, could not move</source>
        <translation>Entité absente du cache, déplacement impossible</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityCatalogWidget</name>
    <message>
        <source>Entity Catalog</source>
        <translation>Catalogue d&apos;entités</translation>
    </message>
    <message>
        <source>Confirmation required</source>
        <translation>Confirmation requise</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted. Operation aborted.</source>
        <translation>« %1 » a été supprimé. Opération abandonnée.</translation>
    </message>
    <message>
        <source>%1 is currently used and can not be updated anymore.</source>
        <translation>%1 est en cours d&apos;utilisation et ne peut plus être mis à jour.</translation>
    </message>
    <message>
        <source>Do you really want to delete selected item ?</source>
        <translation>Voulez-vous vraiment supprimer l&apos;élément sélectionné ?</translation>
    </message>
    <message>
        <source>Do you really want to delete selected items ?</source>
        <translation>Voulez-vous vraiment supprimer les éléments sélectionnés ?</translation>
    </message>
    <message>
        <source>

WARNING: This operation can not be undone.
Any resources on disk will be deleted permanently.</source>
        <translation>

ATTENTION : cette opération est irréversible.
Toutes les ressources sur disque seront définitivement supprimées.</translation>
    </message>
    <message>
        <source>Do you really want to place the selected item into the root category ?</source>
        <translation>Voulez-vous vraiment placer l&apos;élément sélectionné dans la catégorie racine ?</translation>
    </message>
    <message>
        <source>Do you really want to place the selected items into the root category ?</source>
        <translation>Voulez-vous vraiment placer les éléments sélectionnés dans la catégorie racine ?</translation>
    </message>
    <message>
        <source>Do you really want to discard the save state from the selected entity ?</source>
        <translation>Voulez-vous vraiment abandonner l&apos;état sauvegardé de l&apos;entité sélectionnée ?</translation>
    </message>
    <message>
        <source>Do you really want to discard the save state from the selected entities ?</source>
        <translation>Voulez-vous vraiment abandonner l&apos;état sauvegardé des entités sélectionnées ?</translation>
    </message>
    <message>
        <source>Are you sure you want to export this entity ?
Make sure that you have enough free disk space available.</source>
        <translation>Voulez-vous vraiment exporter cette entité ?
Assurez-vous de disposer de suffisamment d&apos;espace disque libre.</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>Export has succeeded.</source>
        <translation>L&apos;export a réussi.</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Export has failed.</source>
        <translation>L&apos;export a échoué.</translation>
    </message>
    <message>
        <source>One of the selected entities was deleted. Operation aborted.</source>
        <translation>L&apos;une des entités sélectionnées a été supprimée. Opération abandonnée.</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityCloneDialog</name>
    <message>
        <source>Same as origin folder</source>
        <translation>Même dossier que l&apos;original</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityGraphics</name>
    <message>
        <source>Entity %1 has no layout: it is not drawn</source>
        <translation>L&apos;entité %1 n&apos;a pas de disposition : elle n&apos;est pas dessinée</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityInfoListWidget</name>
    <message>
        <source>Collapse All</source>
        <translation>Tout replier</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>Tout déplier</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityItem</name>
    <message>
        <source>%1 (Exporting ...)</source>
        <translation>%1 (export en cours...)</translation>
    </message>
    <message>
        <source>
&lt;br/&gt;&lt;b&gt;Problem:&amp;nbsp;&lt;/b&gt;&lt;i&gt;There is an UUID conflict&lt;/i&gt;</source>
        <translation>
&lt;br/&gt;&lt;b&gt;Problème&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;Conflit d&apos;UUID&lt;/i&gt;</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityMonitorWidget</name>
    <message>
        <source>Monitoring</source>
        <translation>Surveillance</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityMonitoringModel</name>
    <message>
        <source>Property</source>
        <translation>Propriété</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>CPU Usage</source>
        <translation>Utilisation processeur</translation>
    </message>
    <message>
        <source>Host CPU Usage</source>
        <translation>Utilisation processeur de l&apos;hôte</translation>
    </message>
    <message>
        <source>Allocated Memory</source>
        <translation>Mémoire allouée</translation>
    </message>
    <message>
        <source>Used Memory</source>
        <translation>Mémoire utilisée</translation>
    </message>
    <message>
        <source>Available Memory</source>
        <translation>Mémoire disponible</translation>
    </message>
    <message>
        <source>%1: Input rate</source>
        <translation>%1 : débit entrant</translation>
    </message>
    <message>
        <source>%1: Output rate</source>
        <translation>%1 : débit sortant</translation>
    </message>
    <message>
        <source>%1: Received</source>
        <translation>%1 : reçu</translation>
    </message>
    <message>
        <source>%1: Transmitted</source>
        <translation>%1 : émis</translation>
    </message>
    <message>
        <source>%1: Read rate</source>
        <translation>%1 : débit de lecture</translation>
    </message>
    <message>
        <source>%1: Write rate</source>
        <translation>%1 : débit d&apos;écriture</translation>
    </message>
    <message>
        <source>%1: Read total</source>
        <translation>%1 : total lu</translation>
    </message>
    <message>
        <source>%1: Write total</source>
        <translation>%1 : total écrit</translation>
    </message>
</context>
<context>
    <name>Cpn::EntityPluggingDialog</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Something is wrong with your configuration, operation aborted</source>
        <translation>La configuration est incorrecte, opération annulée</translation>
    </message>
</context>
<context>
    <name>Cpn::EntryItem</name>
    <message>
        <source>&lt;b&gt;Name:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;b&gt;Nom&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Description:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Description&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Tags:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Étiquettes&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
</context>
<context>
    <name>Cpn::EntryMakerDialog</name>
    <message>
        <source>Create an entity</source>
        <translation>Créer une entité</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Choose an Entity:</source>
        <translation>Choisissez une entité :</translation>
    </message>
    <message>
        <source>Create an entity: Diode</source>
        <translation>Créer une entité : diode</translation>
    </message>
    <message>
        <source>Create an entity: Hybrid Netcard</source>
        <translation>Créer une entité : carte réseau hybride</translation>
    </message>
    <message>
        <source>Create an entity: Switch</source>
        <translation>Créer une entité : commutateur</translation>
    </message>
    <message>
        <source>Create an entity: Topology Gate</source>
        <translation>Créer une entité : passerelle de topologie</translation>
    </message>
    <message>
        <source>Create an entity: Wifi access point</source>
        <translation>Créer une entité : point d&apos;accès Wi-Fi</translation>
    </message>
</context>
<context>
    <name>Cpn::EntryMakerPageSet</name>
    <message>
        <source>Disks</source>
        <translation>Disques</translation>
    </message>
</context>
<context>
    <name>Cpn::EntryPropertiesDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Properties: %1 &gt; %2</source>
        <translation>Propriétés : %1 &gt; %2</translation>
    </message>
</context>
<context>
    <name>Cpn::GeneralPage</name>
    <message>
        <source>Short name: </source>
        <translation>Nom court : </translation>
    </message>
    <message>
        <source>Long name: </source>
        <translation>Nom long : </translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>Description : </translation>
    </message>
    <message>
        <source>Tags: </source>
        <translation>Étiquettes : </translation>
    </message>
    <message>
        <source>Destination Catalog: </source>
        <translation>Catalogue de destination : </translation>
    </message>
</context>
<context>
    <name>Cpn::GlobalSettingsWidget</name>
    <message>
        <source>Not enough characters to generate passwords</source>
        <translation>Pas assez de caractères pour générer des mots de passe</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>default</source>
        <translation>par défaut</translation>
    </message>
    <message>
        <source>Restart caprona to use the language chosen.</source>
        <translation>Redémarrez caprona pour utiliser la langue choisie.</translation>
    </message>
</context>
<context>
    <name>Cpn::GraphicSelectorDialog</name>
    <message>
        <source>Current graphic: %1</source>
        <translation>Graphique actuel : %1</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Current size: %1 by %2 px</source>
        <translation>Taille actuelle : %1 sur %2 px</translation>
    </message>
    <message>
        <source>Original size: %1 by %2 px</source>
        <translation>Taille d&apos;origine : %1 sur %2 px</translation>
    </message>
    <message>
        <source>Original size:</source>
        <translation>Taille d&apos;origine :</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Unable to get file transfer proxy for file %1</source>
        <translation>Impossible d&apos;obtenir le proxy de transfert pour le fichier %1</translation>
    </message>
    <message>
        <source>File format not recognized</source>
        <translation>Format de fichier non reconnu</translation>
    </message>
    <message>
        <source>Confirmation required</source>
        <translation>Confirmation requise</translation>
    </message>
    <message>
        <source>Do you really want to delete the graphic %1 ?</source>
        <translation>Voulez-vous vraiment supprimer le graphique %1 ?</translation>
    </message>
    <message>
        <source>Unable to delete graphic %1</source>
        <translation>Impossible de supprimer le graphique %1</translation>
    </message>
</context>
<context>
    <name>Cpn::GraphicsItem</name>
    <message>
        <source>&quot;%1&quot; was deleted. Operation aborted.</source>
        <translation>« %1 » a été supprimé. Opération annulée.</translation>
    </message>
</context>
<context>
    <name>Cpn::GroupEditDialog</name>
    <message>
        <source>New group properties</source>
        <translation>Propriétés du nouveau groupe</translation>
    </message>
    <message>
        <source>%1 properties</source>
        <translation>Propriétés de %1</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>Échec de l&apos;opération</translation>
    </message>
    <message>
        <source>Group &apos;%1&apos; already exists.</source>
        <translation>Le groupe &apos;%1&apos; existe déjà.</translation>
    </message>
</context>
<context>
    <name>Cpn::GroupsManagerWidget</name>
    <message>
        <source>Filter these groups...</source>
        <translation>Filtrer ces groupes...</translation>
    </message>
    <message>
        <source>Do you really want to delete theses groups ?</source>
        <translation>Voulez-vous vraiment supprimer ces groupes ?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>Cpn::GroupsModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Créé le</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modifié le</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Utilisateurs</translation>
    </message>
</context>
<context>
    <name>Cpn::HybridNetcardEntityGraphics</name>
    <message>
        <source>MAC address: %1</source>
        <translation>Adresse MAC : %1</translation>
    </message>
</context>
<context>
    <name>Cpn::HybridNetcardPage</name>
    <message>
        <source>Node name</source>
        <translation>Nom du nœud</translation>
    </message>
    <message>
        <source>Plug index</source>
        <translation>Numéro de prise</translation>
    </message>
</context>
<context>
    <name>Cpn::ImportDialog</name>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Importing topology %v of %m</source>
        <translation>Import de la topologie %v sur %m</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>Import finished</source>
        <translation>Import terminé</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Error while importing the archive</source>
        <translation>Erreur lors de l&apos;import de l&apos;archive</translation>
    </message>
</context>
<context>
    <name>Cpn::ImportEntryModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
</context>
<context>
    <name>Cpn::ImportableTableModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Entities</source>
        <translation>Entités</translation>
    </message>
    <message>
        <source>Topologies</source>
        <translation>Topologies</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>Cpn::IsoManagerDialog</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Nothing to show</source>
        <translation>Rien à afficher</translation>
    </message>
    <message>
        <source>No catalog storage is currently set for ISOs files</source>
        <translation>Aucun stockage de catalogue n&apos;est défini pour les fichiers ISO</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>ISO (*.iso)</source>
        <translation>ISO (*.iso)</translation>
    </message>
    <message>
        <source>Upload running</source>
        <translation>Envoi en cours</translation>
    </message>
    <message>
        <source>The ISO image %1 is still being uploaded.</source>
        <translation>L&apos;image ISO %1 est encore en cours d&apos;envoi.</translation>
    </message>
    <message>
        <source>The ISO image %1 already exists.
Do you want to replace it ?</source>
        <translation>L&apos;image ISO %1 existe déjà.
Voulez-vous la remplacer ?</translation>
    </message>
    <message>
        <source>Unable to get file transfer proxy for iso file %1</source>
        <translation>Impossible d&apos;obtenir le proxy de transfert pour le fichier ISO %1</translation>
    </message>
    <message>
        <source>Do you really want to delete this ISO ?</source>
        <translation>Voulez-vous vraiment supprimer cette ISO ?</translation>
    </message>
    <message>
        <source>Unable to delete iso file %1</source>
        <translation>Impossible de supprimer le fichier ISO %1</translation>
    </message>
    <message>
        <source> (Deleting...)</source>
        <translation> (Suppression...)</translation>
    </message>
    <message>
        <source> (Uploading... %1%)</source>
        <translation> (Envoi... %1 %)</translation>
    </message>
</context>
<context>
    <name>Cpn::KeyboardPage</name>
    <message>
        <source>Keyboard layout</source>
        <translation>Disposition du clavier</translation>
    </message>
</context>
<context>
    <name>Cpn::ListNodeDelegate</name>
    <message>
        <source>Not defined</source>
        <translation>Non défini</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
</context>
<context>
    <name>Cpn::LoadBalancerDialog</name>
    <message>
        <source>No node is registered with the master</source>
        <translation>Aucun nœud n&apos;est enregistré auprès du maître</translation>
    </message>
    <message>
        <source>No node available</source>
        <translation>Aucun nœud disponible</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Entity &quot;%1&quot; does not exist</source>
        <translation>L&apos;entité « %1 » n&apos;existe pas</translation>
    </message>
    <message>
        <source>Properties of &quot;%1&quot; have changed</source>
        <translation>Les propriétés de « %1 » ont changé</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already defined</source>
        <translation>« %1 » est déjà défini</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not defined</source>
        <translation>« %1 » n&apos;est pas défini</translation>
    </message>
    <message>
        <source>Status of &quot;%1&quot; have changed</source>
        <translation>L&apos;état de « %1 » a changé</translation>
    </message>
    <message>
        <source>Node &quot;%1&quot; does not exist</source>
        <translation>Le nœud « %1 » n&apos;existe pas</translation>
    </message>
    <message>
        <source>Node &quot;%1&quot; state changed.</source>
        <translation>L&apos;état du nœud « %1 » a changé.</translation>
    </message>
    <message>
        <source>&lt;br/&gt;The load balancer will reset.</source>
        <translation>&lt;br/&gt;Le répartiteur de charge va être réinitialisé.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Computation failed: %1</source>
        <translation>Échec du calcul : %1</translation>
    </message>
    <message>
        <source>Spread over the nodes</source>
        <translation>Répartir sur les nœuds</translation>
    </message>
    <message>
        <source>Fill the first node</source>
        <translation>Remplir le premier nœud</translation>
    </message>
</context>
<context>
    <name>Cpn::LoadBalancerModel</name>
    <message>
        <source>Not defined</source>
        <translation>Non défini</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Define on: %1</source>
        <translation>Défini sur : %1</translation>
    </message>
    <message>
        <source>Short Name</source>
        <translation>Nom court</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nœud</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>Processeur</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>Cpn::LogMessageModel</name>
    <message>
        <source>Debug</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Fatal</source>
        <translation>Fatal</translation>
    </message>
    <message>
        <source>Master info</source>
        <translation>Info du maître</translation>
    </message>
</context>
<context>
    <name>Cpn::LogMessageWidget</name>
    <message>
        <source>Filter:</source>
        <translation>Filtre :</translation>
    </message>
    <message>
        <source>Trace</source>
        <translation>Trace</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>Cpn::MacAddressManagerWidget</name>
    <message>
        <source>Enter vendor name</source>
        <translation>Saisissez le nom du fabricant</translation>
    </message>
</context>
<context>
    <name>Cpn::MasterMonitorItem</name>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
</context>
<context>
    <name>Cpn::MemoryDumpDialog</name>
    <message>
        <source>Memory dumps for %1</source>
        <translation>Vidages mémoire de %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Memory dump failed</source>
        <translation>Échec du vidage mémoire</translation>
    </message>
    <message>
        <source>Select destination directory</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Destination directory doesn&apos;t exist</source>
        <translation>Le dossier de destination n&apos;existe pas</translation>
    </message>
    <message>
        <source>The platform gave the dump an unusable file name: %1</source>
        <translation>La plateforme a donné au vidage un nom de fichier inutilisable : %1</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is already being downloaded.
Please wait...</source>
        <translation>Le fichier « %1 » est déjà en cours de téléchargement.
Veuillez patienter...</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Échec du téléchargement : %1</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>File successfully downloaded</source>
        <translation>Fichier téléchargé avec succès</translation>
    </message>
    <message>
        <source>Delete memory dump</source>
        <translation>Supprimer le vidage mémoire</translation>
    </message>
    <message>
        <source>Do you really want to delete the memory dump %1 ?</source>
        <translation>Voulez-vous vraiment supprimer le vidage mémoire %1 ?</translation>
    </message>
</context>
<context>
    <name>Cpn::MemoryDumpModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>Cpn::MeshMonitorItem</name>
    <message>
        <source>&lt;i&gt;Same server as &lt;b&gt;%1&lt;/b&gt;&lt;/i&gt;</source>
        <translation>&lt;i&gt;Même serveur que &lt;b&gt;%1&lt;/b&gt;&lt;/i&gt;</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>&lt;th width=&apos;1%&apos; align=&apos;left&apos;&gt;%1:&lt;/th&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;</source>
        <translation>&lt;th width=&apos;1%&apos; align=&apos;left&apos;&gt;%1&amp;nbsp;:&lt;/th&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;</translation>
    </message>
    <message>
        <source>Mesh summary</source>
        <translation>Synthèse du maillage</translation>
    </message>
    <message>
        <source>Requested version details is incomplete.</source>
        <translation>Les détails de version demandés sont incomplets.</translation>
    </message>
    <message>
        <source>Requested system detail is incomplete.</source>
        <translation>Les détails système demandés sont incomplets.</translation>
    </message>
    <message>
        <source>Requested service detail is incomplete.</source>
        <translation>Les détails de service demandés sont incomplets.</translation>
    </message>
</context>
<context>
    <name>Cpn::MonitorWidget</name>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
</context>
<context>
    <name>Cpn::MotherBoardPage</name>
    <message>
        <source>CPU</source>
        <translation>Processeur</translation>
    </message>
    <message>
        <source>Architecture: </source>
        <translation>Architecture : </translation>
    </message>
    <message>
        <source>ACPI</source>
        <translation>ACPI</translation>
    </message>
    <message>
        <source>PAE</source>
        <translation>PAE</translation>
    </message>
    <message>
        <source>APIC</source>
        <translation>APIC</translation>
    </message>
    <message>
        <source>Mimic node CPU</source>
        <translation>Imiter le processeur du nœud</translation>
    </message>
    <message>
        <source>Expose virtualization capabilities</source>
        <translation>Exposer les capacités de virtualisation</translation>
    </message>
    <message>
        <source>Tells the hypervisor to attempt to mimic its host CPU. Note that this might cause software licence issues when migrating machines accross platforms if there is software that checks for hardware changes on the machine</source>
        <translation>Demande à l&apos;hyperviseur d&apos;imiter le processeur de son hôte. Cela peut poser des problèmes de licence logicielle lors de la migration de machines entre plateformes si un logiciel de la machine vérifie les changements de matériel</translation>
    </message>
    <message>
        <source>Expose host virtualization CPU instructions to entity, node CPU mimicking is required for this</source>
        <translation>Expose à l&apos;entité les instructions de virtualisation du processeur de l&apos;hôte ; l&apos;imitation du processeur du nœud est nécessaire pour cela</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>kiB</source>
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
        <source>vCPU</source>
        <translation>vCPU</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
</context>
<context>
    <name>Cpn::NetworkSubPage</name>
    <message>
        <source>Empty netcard</source>
        <translation>Aucune carte réseau</translation>
    </message>
    <message>
        <source>There are no netcards</source>
        <translation>Il n&apos;y a aucune carte réseau</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>eth%1</source>
        <translation>eth%1</translation>
    </message>
</context>
<context>
    <name>Cpn::NewVlanForm</name>
    <message>
        <source>Add New VLAN</source>
        <translation>Ajouter un nouveau VLAN</translation>
    </message>
</context>
<context>
    <name>Cpn::NodeContentItem</name>
    <message>
        <source>Undefined</source>
        <translation>Non défini</translation>
    </message>
</context>
<context>
    <name>Cpn::NodeMonitorItem</name>
    <message>
        <source>&lt;b&gt;Key:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;b&gt;Clé&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Description:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Description&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
</context>
<context>
    <name>Cpn::OptionsEditionWidget</name>
    <message>
        <source>Network capture error</source>
        <translation>Erreur de capture réseau</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Toutes</translation>
    </message>
</context>
<context>
    <name>Cpn::Overlay</name>
    <message>
        <source>pin</source>
        <translation>épingler</translation>
    </message>
</context>
<context>
    <name>Cpn::Page</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>The stored value %1 is outside the allowed range.</source>
        <translation>La valeur enregistrée %1 est hors des limites autorisées.</translation>
    </message>
</context>
<context>
    <name>Cpn::PageHolder</name>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Unable to create the entity: %1</source>
        <translation>Impossible de créer l&apos;entité : %1</translation>
    </message>
</context>
<context>
    <name>Cpn::PlatformMonitorWidget</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>System information</source>
        <translation>Informations système</translation>
    </message>
    <message>
        <source>veslora settings</source>
        <translation>Paramètres de veslora</translation>
    </message>
    <message>
        <source>Hardware monitoring</source>
        <translation>Surveillance du matériel</translation>
    </message>
    <message>
        <source>veslora monitoring</source>
        <translation>Surveillance de veslora</translation>
    </message>
    <message>
        <source>Platform monitoring</source>
        <translation>Surveillance de la plateforme</translation>
    </message>
</context>
<context>
    <name>Cpn::PortModel</name>
    <message>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>Cpn::PropertyPageFactory</name>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>I/O Devices</source>
        <translation>Périphériques d&apos;E/S</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Veslora</source>
        <translation>Veslora</translation>
    </message>
    <message>
        <source>Motherboard</source>
        <translation>Carte mère</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Date/Heure</translation>
    </message>
    <message>
        <source>Boot</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>CD ROMs</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Disks</source>
        <translation>Disques</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>VLAN</source>
        <translation>VLAN</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
</context>
<context>
    <name>Cpn::RemoteControlSeparateWindow</name>
    <message>
        <source>fullscreen</source>
        <translation>plein écran</translation>
    </message>
    <message>
        <source>Send keys</source>
        <translation>Envoyer des touches</translation>
    </message>
    <message>
        <source>Previous tab</source>
        <translation>Onglet précédent</translation>
    </message>
    <message>
        <source>Next tab</source>
        <translation>Onglet suivant</translation>
    </message>
</context>
<context>
    <name>Cpn::RemoteDisplayBar</name>
    <message>
        <source>Read/write access</source>
        <translation>Accès en lecture/écriture</translation>
    </message>
    <message>
        <source>Read-only: another user has read/write access</source>
        <translation>Lecture seule : un autre utilisateur a l&apos;accès en lecture/écriture</translation>
    </message>
</context>
<context>
    <name>Cpn::SessionsModel</name>
    <message>
        <source>&lt;b&gt;Login:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;b&gt;Identifiant&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Name:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Nom&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;Connected&amp;nbsp;from&amp;nbsp;%1&lt;br/&gt;since&amp;nbsp;%2</source>
        <translation>&lt;br/&gt;Connecté&amp;nbsp;depuis&amp;nbsp;%1&lt;br/&gt;le&amp;nbsp;%2</translation>
    </message>
</context>
<context>
    <name>Cpn::SnapshotCreationDialog</name>
    <message>
        <source>Snapshot name must be unique.</source>
        <translation>Le nom de l&apos;instantané doit être unique.</translation>
    </message>
</context>
<context>
    <name>Cpn::SnapshotManager</name>
    <message>
        <source>%1 snapshot</source>
        <translation>Instantanés de %1</translation>
    </message>
    <message>
        <source>This is already the actual snapshot, you can&apos;t revert it to itself</source>
        <translation>C&apos;est déjà l&apos;instantané actuel, impossible d&apos;y revenir</translation>
    </message>
    <message>
        <source>Operation forbidden: Can not delete a snapshot with children.</source>
        <translation>Opération interdite : impossible de supprimer un instantané qui a des enfants.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Unable to %1 snapshot %2</source>
        <translation>Impossible d&apos;effectuer « %1 » sur l&apos;instantané %2</translation>
    </message>
</context>
<context>
    <name>Cpn::SnapshotTreeModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Creation Date</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>Cpn::SpoilerWidget</name>
    <message>
        <source>Show advanced properties</source>
        <translation>Afficher les propriétés avancées</translation>
    </message>
</context>
<context>
    <name>Cpn::SwitchPage</name>
    <message>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Hub</source>
        <translation>Concentrateur</translation>
    </message>
    <message>
        <source>STP</source>
        <translation>STP</translation>
    </message>
    <message>
        <source>Implementation</source>
        <translation>Implémentation</translation>
    </message>
    <message>
        <source>Mirror port</source>
        <translation>Port miroir</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Port %1</source>
        <translation>Port %1</translation>
    </message>
</context>
<context>
    <name>Cpn::TimePage</name>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>Heure locale</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>&lt;p&gt;A domain stores the time in a virtualized hardware clock. This clock is set when the domain starts so that it can keep track of time. By default, GNU/Linux treats this time value in UTC time while Windows treats it as local time.&lt;br /&gt;This setting is useful to have Windows domains display the correct time and date instead of having the UTC to local time offset.&lt;br /&gt;&lt;/p&gt;&lt;p&gt;The safe choice is therefore as follows:&lt;ul&gt;&lt;li&gt;For GNU/Linux systems, use the UTC time&lt;/li&gt;&lt;li&gt;For Windows systems, use the local time option&lt;/li&gt;&lt;/ul&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Un domaine garde l&apos;heure dans une horloge matérielle virtuelle. Cette horloge est réglée au démarrage du domaine pour qu&apos;il puisse suivre l&apos;heure. Par défaut, GNU/Linux interprète cette valeur en temps UTC tandis que Windows l&apos;interprète en heure locale.&lt;br /&gt;Ce réglage permet aux domaines Windows d&apos;afficher la date et l&apos;heure correctes au lieu d&apos;être décalés de l&apos;écart entre UTC et l&apos;heure locale.&lt;br /&gt;&lt;/p&gt;&lt;p&gt;Le choix sûr est donc le suivant :&lt;ul&gt;&lt;li&gt;Pour les systèmes GNU/Linux, utilisez l&apos;heure UTC&lt;/li&gt;&lt;li&gt;Pour les systèmes Windows, utilisez l&apos;option heure locale&lt;/li&gt;&lt;/ul&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Jours</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Heures</translation>
    </message>
    <message>
        <source>Negative offset</source>
        <translation>Décalage négatif</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>Cpn::ToolBar</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyCatalogModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Short Name</source>
        <translation>Nom court</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Étiquettes</translation>
    </message>
    <message>
        <source>Topology already in cache.</source>
        <translation>Topologie déjà dans le cache.</translation>
    </message>
    <message>
        <source>Topology not in cache, can not update.</source>
        <translation>Topologie absente du cache, mise à jour impossible.</translation>
    </message>
    <message>
        <source>Topology not in cache, can not delete.</source>
        <translation>Topologie absente du cache, suppression impossible.</translation>
    </message>
    <message>
        <source>Topology item not in cache, can not delete.</source>
        <translation>Élément de topologie absent du cache, suppression impossible.</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyContentModel</name>
    <message>
        <source>Could not add entity to content model. ID already used.</source>
        <translation>Impossible d&apos;ajouter l&apos;entité au modèle de contenu. Identifiant déjà utilisé.</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyContentWidget</name>
    <message>
        <source>Topology content</source>
        <translation>Contenu de la topologie</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyDialog</name>
    <message>
        <source>The topology contains entities with UUID conflicts</source>
        <translation>La topologie contient des entités en conflit d&apos;UUID</translation>
    </message>
    <message>
        <source>The topology has an UUID conflict</source>
        <translation>La topologie a un conflit d&apos;UUID</translation>
    </message>
    <message>
        <source>The topology has a loading error. Please check that all entities are available for use.</source>
        <translation>La topologie a une erreur de chargement. Vérifiez que toutes les entités sont disponibles.</translation>
    </message>
    <message>
        <source>The topology is currently being exported</source>
        <translation>La topologie est en cours d&apos;export</translation>
    </message>
    <message>
        <source>The topology is currently being cloned</source>
        <translation>La topologie est en cours de clonage</translation>
    </message>
    <message>
        <source>The topology cannot be loaded in its current state</source>
        <translation>La topologie ne peut pas être chargée dans son état actuel</translation>
    </message>
    <message>
        <source>Unable to load topology</source>
        <translation>Impossible de charger la topologie</translation>
    </message>
    <message>
        <source>Are you sure that you want to delete this topology ?</source>
        <translation>Voulez-vous vraiment supprimer cette topologie ?</translation>
    </message>
    <message>
        <source>Are you sure that you want to delete these topologies ?</source>
        <translation>Voulez-vous vraiment supprimer ces topologies ?</translation>
    </message>
    <message>
        <source>One of the selected topology is currently used, are you sure you want to delete it ?</source>
        <translation>Une des topologies sélectionnées est en cours d&apos;utilisation, voulez-vous vraiment la supprimer ?</translation>
    </message>
    <message>
        <source>Delete Topology</source>
        <translation>Supprimer la topologie</translation>
    </message>
    <message>
        <source>One of the selected topology was deleted. Operation aborted.</source>
        <translation>Une des topologies sélectionnées a été supprimée. Opération annulée.</translation>
    </message>
    <message>
        <source>Connected users: 
 %1</source>
        <translation>Utilisateurs connectés : 
 %1</translation>
    </message>
    <message>
        <source>This topology is currently used, are you sure you want to unload it ?</source>
        <translation>Cette topologie est en cours d&apos;utilisation, voulez-vous vraiment la décharger ?</translation>
    </message>
    <message>
        <source>These topologies are currently used, are you sure you want to unload them ?</source>
        <translation>Ces topologies sont en cours d&apos;utilisation, voulez-vous vraiment les décharger ?</translation>
    </message>
    <message>
        <source>%1 (will be deleted)</source>
        <translation>%1 (sera supprimée)</translation>
    </message>
    <message>
        <source> (no user)</source>
        <translation> (aucun utilisateur)</translation>
    </message>
    <message>
        <source>Unload Topology</source>
        <translation>Décharger la topologie</translation>
    </message>
    <message>
        <source>Topologies and users:

%1)</source>
        <translation>Topologies et utilisateurs :

%1)</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>Décharger</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Fix Topology</source>
        <translation>Réparer la topologie</translation>
    </message>
    <message>
        <source>Do you really want to fix this topology? 

WARNING: This operation can not be undone.
Any missing entities will be removed from the topology permanently.</source>
        <translation>Voulez-vous vraiment réparer cette topologie ? 

ATTENTION : cette opération est irréversible.
Les entités manquantes seront définitivement retirées de la topologie.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has already been fixed. Operation aborted.</source>
        <translation>« %1 » a déjà été réparée. Opération annulée.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted. Operation aborted.</source>
        <translation>« %1 » a été supprimée. Opération annulée.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>One of the selected topologies was deleted. Operation aborted.</source>
        <translation>Une des topologies sélectionnées a été supprimée. Opération annulée.</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyExportWidget</name>
    <message>
        <source>Exporting Topology</source>
        <translation>Export de la topologie</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Compress all</source>
        <translation>Tout compresser</translation>
    </message>
    <message>
        <source>Estimating size...</source>
        <translation>Estimation de la taille...</translation>
    </message>
    <message>
        <source>Error getting size</source>
        <translation>Erreur d&apos;obtention de la taille</translation>
    </message>
    <message>
        <source>byte(s)</source>
        <translation>octet(s)</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>To</translation>
    </message>
    <message>
        <source>~%1 %2</source>
        <translation>~%1 %2</translation>
    </message>
    <message>
        <source>Don&apos;t compress</source>
        <translation>Ne pas compresser</translation>
    </message>
    <message>
        <source>Selected topology is currently used. Failed to export...</source>
        <translation>La topologie sélectionnée est en cours d&apos;utilisation. Échec de l&apos;export...</translation>
    </message>
    <message>
        <source>Somes entities are not available at this time. Failed to export...</source>
        <translation>Certaines entités ne sont pas disponibles pour le moment. Échec de l&apos;export...</translation>
    </message>
    <message>
        <source>The platform refused to export &quot;%1&quot;.</source>
        <translation>La plateforme a refusé d&apos;exporter « %1 ».</translation>
    </message>
    <message>
        <source>The export of &quot;%1&quot; failed: %2</source>
        <translation>L&apos;export de « %1 » a échoué : %2</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyFormatSettingsWidget</name>
    <message>
        <source>Left</source>
        <translation>À gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>À droite</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Au milieu</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Automated</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Fixe</translation>
    </message>
    <message>
        <source>Topology</source>
        <translation>Topologie</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyGatePage</name>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyItem</name>
    <message>
        <source>
 &lt;b&gt;Problem:&lt;/b&gt; Topology contains entity(ies) with UUID conflicts</source>
        <translation>
 &lt;b&gt;Problème&amp;nbsp;:&lt;/b&gt; La topologie contient une ou plusieurs entités en conflit d&apos;UUID</translation>
    </message>
    <message>
        <source>
 &lt;b&gt;Problem:&lt;/b&gt; Topology has an UUID conflict</source>
        <translation>
 &lt;b&gt;Problème&amp;nbsp;:&lt;/b&gt; La topologie est en conflit d&apos;UUID</translation>
    </message>
    <message>
        <source>
 &lt;b&gt;Problem:&lt;/b&gt; Topology has an error to load</source>
        <translation>
 &lt;b&gt;Problème&amp;nbsp;:&lt;/b&gt; La topologie ne peut pas être chargée</translation>
    </message>
    <message>
        <source>

 &lt;b&gt;Busy&lt;/b&gt;</source>
        <translation>

 &lt;b&gt;Occupée&lt;/b&gt;</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1&lt;br/&gt;&lt;b&gt;Users&lt;/b&gt;:&amp;nbsp;%2</source>
        <translation>%1&lt;br/&gt;&lt;b&gt;Utilisateurs&lt;/b&gt;&amp;nbsp;:&amp;nbsp;%2</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyListWidget</name>
    <message>
        <source>Opened Topologies</source>
        <translation>Topologies ouvertes</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>Display topology properties</source>
        <translation>Afficher les propriétés de la topologie</translation>
    </message>
    <message>
        <source>Close topology</source>
        <translation>Fermer la topologie</translation>
    </message>
    <message>
        <source>Close current topology</source>
        <translation>Fermer la topologie courante</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation>Ctrl+W</translation>
    </message>
    <message>
        <source>Close all topologies</source>
        <translation>Fermer toutes les topologies</translation>
    </message>
    <message>
        <source>Ctrl+Shift+W</source>
        <translation>Ctrl+Shift+W</translation>
    </message>
    <message>
        <source>Close all topologies except this one</source>
        <translation>Fermer toutes les topologies sauf celle-ci</translation>
    </message>
    <message>
        <source>Close all topologies except current topology</source>
        <translation>Fermer toutes les topologies sauf la topologie courante</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyOverviewWidget</name>
    <message>
        <source>Topology overview</source>
        <translation>Aperçu de la topologie</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyPage</name>
    <message>
        <source>Persistent</source>
        <translation>Persistante</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologySaveAllDialog</name>
    <message>
        <source>Save Topology</source>
        <translation>Enregistrer la topologie</translation>
    </message>
    <message>
        <source>One or more topologies are modified, select the ones you want to save</source>
        <translation>Une ou plusieurs topologies sont modifiées, sélectionnez celles que vous voulez enregistrer</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyScene</name>
    <message>
        <source>Plugging one entity to itself is not possible</source>
        <translation>Impossible de brancher une entité sur elle-même</translation>
    </message>
    <message>
        <source>Could not load clone job with ID &apos;%1&apos;, for entity &apos;%2&apos;</source>
        <translation>Impossible de charger la tâche de clonage d&apos;identifiant « %1 » pour l&apos;entité « %2 »</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologySizeDialog</name>
    <message>
        <source>Custom format</source>
        <translation>Format personnalisé</translation>
    </message>
    <message>
        <source>New topology</source>
        <translation>Nouvelle topologie</translation>
    </message>
    <message>
        <source>Rejecting topology background image</source>
        <translation>Image de fond de la topologie refusée</translation>
    </message>
    <message>
        <source>The image dimensions appear to be invalid</source>
        <translation>Les dimensions de l&apos;image semblent invalides</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Open image file</source>
        <translation>Ouvrir un fichier image</translation>
    </message>
    <message>
        <source>Image files (*.jpg *.jpeg *.png *.svg)</source>
        <translation>Fichiers image (*.jpg *.jpeg *.png *.svg)</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyTabBarContent</name>
    <message>
        <source>No topology open</source>
        <translation>Aucune topologie ouverte</translation>
    </message>
    <message>
        <source>Topology</source>
        <translation>Topologie</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>Mosaïque</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyViewArea</name>
    <message>
        <source>&quot;%1&quot; was deleted. Operation aborted.</source>
        <translation>« %1 » a été supprimé. Opération annulée.</translation>
    </message>
    <message>
        <source>Entity %1 was not found. Unable to select it.</source>
        <translation>L&apos;entité %1 est introuvable. Impossible de la sélectionner.</translation>
    </message>
    <message>
        <source>Entity %1 has no layout. Unable to draw it.</source>
        <translation>L&apos;entité %1 n&apos;a pas de disposition. Impossible de la dessiner.</translation>
    </message>
    <message>
        <source>Wire %1 has no layout. Unable to draw it.</source>
        <translation>Le câble %1 n&apos;a pas de disposition. Impossible de le dessiner.</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>The changes to %1 have been committed.</source>
        <translation>Les modifications de %1 ont été validées.</translation>
    </message>
    <message>
        <source>The selected entity is started, are you sure you want to delete it ?</source>
        <translation>L&apos;entité sélectionnée est démarrée, voulez-vous vraiment la supprimer ?</translation>
    </message>
    <message>
        <source>Some selected entities are started, are you sure you want to delete them ?</source>
        <translation>Certaines entités sélectionnées sont démarrées, voulez-vous vraiment les supprimer ?</translation>
    </message>
    <message>
        <source>Entity deletion</source>
        <translation>Suppression d&apos;entités</translation>
    </message>
    <message>
        <source>Remote display</source>
        <translation>Affichage distant</translation>
    </message>
    <message>
        <source>Another user already has a remote display opened on one of the selected entities. Proceeding will open a read-only remote display.
Proceed ?</source>
        <translation>Un autre utilisateur a déjà ouvert un affichage distant sur l&apos;une des entités sélectionnées. Continuer ouvrira un affichage distant en lecture seule.
Continuer ?</translation>
    </message>
    <message>
        <source>Entity with entry ID %1 not found in the catalog</source>
        <translation>Entrée d&apos;identifiant %1 introuvable dans le catalogue</translation>
    </message>
    <message>
        <source>Entity creation</source>
        <translation>Création d&apos;entité</translation>
    </message>
    <message>
        <source>This entity is a template. Would you like to clone it ?</source>
        <translation>Cette entité est un modèle. Voulez-vous la cloner ?</translation>
    </message>
    <message>
        <source>Clone template</source>
        <translation>Cloner le modèle</translation>
    </message>
    <message>
        <source>Edit template</source>
        <translation>Modifier le modèle</translation>
    </message>
    <message>
        <source>Entity &apos;%1&apos; is not a template anymore. Unable to start clone operation.</source>
        <translation>L&apos;entité « %1 » n&apos;est plus un modèle. Impossible de lancer le clonage.</translation>
    </message>
    <message>
        <source>Entity &apos;%1&apos; is locked. Unable to use this entity.</source>
        <translation>L&apos;entité « %1 » est verrouillée. Impossible de l&apos;utiliser.</translation>
    </message>
    <message>
        <source>Entity &apos;%1&apos; is a wire template. Unable to start clone operation.</source>
        <translation>L&apos;entité « %1 » est un modèle de câble. Impossible de lancer le clonage.</translation>
    </message>
    <message>
        <source>Failed to create entity using entry with ID %1</source>
        <translation>Échec de la création d&apos;une entité à partir de l&apos;entrée d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>Failed to create wire from %1:%2 to %3:%4</source>
        <translation>Échec de la création du câble de %1:%2 à %3:%4</translation>
    </message>
    <message>
        <source>Snapshot saved to %1</source>
        <translation>Capture enregistrée dans %1</translation>
    </message>
    <message>
        <source>Could not save the snapshot</source>
        <translation>Impossible d&apos;enregistrer la capture</translation>
    </message>
    <message>
        <source>Part of the content of &quot;%1&quot; could not be loaded: %2</source>
        <translation>Une partie du contenu de « %1 » n&apos;a pas pu être chargée : %2</translation>
    </message>
    <message>
        <source>Topology content</source>
        <translation>Contenu de la topologie</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted.</source>
        <translation>« %1 » a été supprimée.</translation>
    </message>
    <message>
        <source>Not supported yet. Please select one entity</source>
        <translation>Pas encore pris en charge. Veuillez sélectionner une seule entité</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Snapshot %1 successfully created</source>
        <translation>Instantané %1 créé avec succès</translation>
    </message>
    <message>
        <source>Unable to create snapshot %1</source>
        <translation>Impossible de créer l&apos;instantané %1</translation>
    </message>
</context>
<context>
    <name>Cpn::TopologyWidget</name>
    <message>
        <source>Display label policy</source>
        <translation>Affichage des étiquettes</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Define</source>
        <translation>Définir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sauvegarder</translation>
    </message>
    <message>
        <source>Undefine</source>
        <translation>Dédéfinir</translation>
    </message>
    <message>
        <source>Memory Dumps</source>
        <translation>Vidages mémoire</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Loading session %1</source>
        <translation>Chargement de la session %1</translation>
    </message>
    <message>
        <source>Please wait while loading session %1.</source>
        <translation>Veuillez patienter pendant le chargement de la session %1.</translation>
    </message>
    <message>
        <source>Loading failure...</source>
        <translation>Échec du chargement...</translation>
    </message>
    <message>
        <source>Failed to load topology. Please check that all entities are available for use.</source>
        <translation>Impossible de charger la topologie. Vérifiez que toutes les entités sont disponibles.</translation>
    </message>
    <message>
        <source>Creating new session</source>
        <translation>Création d&apos;une nouvelle session</translation>
    </message>
    <message>
        <source>Please wait while creating new session.</source>
        <translation>Veuillez patienter pendant la création de la nouvelle session.</translation>
    </message>
    <message>
        <source>Creation failure...</source>
        <translation>Échec de la création...</translation>
    </message>
    <message>
        <source>Failed to create new topology.</source>
        <translation>Impossible de créer la nouvelle topologie.</translation>
    </message>
    <message>
        <source>Topology close</source>
        <translation>Fermeture de topologie</translation>
    </message>
    <message>
        <source>Topology &quot;%1&quot; has been deleted.</source>
        <translation>La topologie « %1 » a été supprimée.</translation>
    </message>
    <message>
        <source>Topology &quot;%1&quot; has been unloaded.</source>
        <translation>La topologie « %1 » a été déchargée.</translation>
    </message>
    <message>
        <source>Topology background image download failed</source>
        <translation>Échec du téléchargement de l&apos;image de fond de la topologie</translation>
    </message>
    <message>
        <source>Topology background image upload failed</source>
        <translation>Échec de l&apos;envoi de l&apos;image de fond de la topologie</translation>
    </message>
    <message>
        <source>Topology background image removal failed</source>
        <translation>Échec de la suppression de l&apos;image de fond de la topologie</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted. Operation aborted.</source>
        <translation>« %1 » a été supprimée. Opération annulée.</translation>
    </message>
    <message>
        <source>Saving session %1</source>
        <translation>Sauvegarde de la session %1</translation>
    </message>
    <message>
        <source>Please wait while saving session %1.</source>
        <translation>Veuillez patienter pendant la sauvegarde de la session %1.</translation>
    </message>
    <message>
        <source>Could not save topology with UUID &quot;%1&quot;</source>
        <translation>Impossible de sauvegarder la topologie d&apos;UUID « %1 »</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Changes might be lost...</source>
        <translation>Des modifications risquent d&apos;être perdues...</translation>
    </message>
    <message>
        <source>The topology &apos;%1&apos; has been modified.</source>
        <translation>La topologie « %1 » a été modifiée.</translation>
    </message>
    <message>
        <source>Do you want to save your changes?</source>
        <translation>Voulez-vous sauvegarder vos modifications ?</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Commit immutable changes</source>
        <translation>Valider les modifications immuables</translation>
    </message>
    <message>
        <source>Are you sure you want to commit these changes ? This operation can&apos;t be undone.&lt;br&gt;&lt;b style=&quot;color:red&quot;&gt;Make sure that the changes you want committed are properly synchronised to storage.&lt;/b&gt;</source>
        <translation>Voulez-vous vraiment valider ces modifications ? Cette opération est irréversible.&lt;br&gt;&lt;b style=&quot;color:red&quot;&gt;Assurez-vous que les modifications à valider sont bien synchronisées sur le stockage.&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>Cpn::UsbManagerDialog</name>
    <message>
        <source>redirect</source>
        <translation>rediriger</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Fabricant</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Descriptor</source>
        <translation>Descripteur</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Connected by another session</source>
        <translation>Connecté par une autre session</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Yes, by %1</source>
        <translation>Oui, par %1</translation>
    </message>
    <message>
        <source>%1 usb device(s) can be redirected</source>
        <translation>%1 périphérique(s) USB peuvent être redirigés</translation>
    </message>
</context>
<context>
    <name>Cpn::UsbPage</name>
    <message>
        <source>USB controller version</source>
        <translation>Version du contrôleur USB</translation>
    </message>
    <message>
        <source>USB redirections</source>
        <translation>Redirections USB</translation>
    </message>
</context>
<context>
    <name>Cpn::UserCloneDialog</name>
    <message>
        <source>At least %1 characters</source>
        <translation>Au moins %1 caractères</translation>
    </message>
    <message>
        <source>Clone %1</source>
        <translation>Cloner %1</translation>
    </message>
</context>
<context>
    <name>Cpn::UserEditDialog</name>
    <message>
        <source>At least %1 characters</source>
        <translation>Au moins %1 caractères</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>Nouvel utilisateur</translation>
    </message>
    <message>
        <source>%1 properties</source>
        <translation>Propriétés de %1</translation>
    </message>
    <message>
        <source>The user name must not contain a blank.</source>
        <translation>Le nom d&apos;utilisateur ne doit pas contenir d&apos;espace.</translation>
    </message>
</context>
<context>
    <name>Cpn::UsersManagerWidget</name>
    <message>
        <source>Filter these users...</source>
        <translation>Filtrer ces utilisateurs...</translation>
    </message>
    <message>
        <source>Do you really want to delete theses users ?</source>
        <translation>Voulez-vous vraiment supprimer ces utilisateurs ?</translation>
    </message>
    <message>
        <source>WARNING: Some users are currently connected and will be forcefully disconnected</source>
        <translation>ATTENTION : certains utilisateurs sont connectés et seront déconnectés de force</translation>
    </message>
    <message>
        <source>Connected users: %1</source>
        <translation>Utilisateurs connectés : %1</translation>
    </message>
    <message>
        <source>Do you really want to disconnect theses users ?</source>
        <translation>Voulez-vous vraiment déconnecter ces utilisateurs ?</translation>
    </message>
    <message>
        <source>Could not set the global rights of %1: the access rights are not loaded yet.</source>
        <translation>Impossible de définir les droits globaux de %1 : les droits d&apos;accès ne sont pas encore chargés.</translation>
    </message>
    <message>
        <source>Could not set the global rights of %1</source>
        <translation>Impossible de définir les droits globaux de %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>Cpn::UsersModel</name>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>&lt;b&gt;Login:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;b&gt;Identifiant&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Name:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Nom&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;Enabled:&amp;nbsp;%1</source>
        <translation>&lt;br/&gt;Activé&amp;nbsp;:&amp;nbsp;%1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>&lt;br/&gt;Current&amp;nbsp;session(s):</source>
        <translation>&lt;br/&gt;Session(s)&amp;nbsp;en&amp;nbsp;cours&amp;nbsp;:</translation>
    </message>
    <message>
        <source>&lt;br/&gt;Connected&amp;nbsp;from&amp;nbsp;%1&amp;nbsp;since&amp;nbsp;%2&amp;nbsp;(%3)</source>
        <translation>&lt;br/&gt;Connecté&amp;nbsp;de&amp;nbsp;%1&amp;nbsp;depuis&amp;nbsp;le&amp;nbsp;%2&amp;nbsp;(%3)</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Créé le</translation>
    </message>
    <message>
        <source>Last modified</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groupes</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Login status</source>
        <translation>Statut de connexion</translation>
    </message>
</context>
<context>
    <name>Cpn::VesloraPage</name>
    <message>
        <source>Shared folder</source>
        <translation>Dossier partagé</translation>
    </message>
    <message>
        <source>Immutable</source>
        <translation>Immuable</translation>
    </message>
    <message>
        <source>Serial port for action manager</source>
        <translation>Port série pour le gestionnaire d&apos;actions</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Node key</source>
        <translation>Clé du nœud</translation>
    </message>
    <message>
        <source>Hypervisor type</source>
        <translation>Type d&apos;hyperviseur</translation>
    </message>
</context>
<context>
    <name>Cpn::VideoPage</name>
    <message>
        <source>Video card</source>
        <translation>Carte vidéo</translation>
    </message>
</context>
<context>
    <name>Cpn::VlanModel</name>
    <message>
        <source>Unamed VLAN (%1)</source>
        <translation>VLAN sans nom (%1)</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Nom : %1</translation>
    </message>
    <message>
        <source>Description: %1</source>
        <translation>Description : %1</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
</context>
<context>
    <name>Cpn::VlanPage</name>
    <message>
        <source>Add a new VLAN</source>
        <translation>Ajouter un nouveau VLAN</translation>
    </message>
    <message>
        <source>Confirmation required</source>
        <translation>Confirmation requise</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this VLAN ?</source>
        <translation>Voulez-vous vraiment supprimer ce VLAN ?</translation>
    </message>
</context>
<context>
    <name>Cpn::WifiAPConnectedPeersWidget</name>
    <message>
        <source>Connected Peers</source>
        <translation>Pairs connectés</translation>
    </message>
    <message>
        <source>SSID: %1</source>
        <translation>SSID : %1</translation>
    </message>
</context>
<context>
    <name>Cpn::WifiAPEntityGraphics</name>
    <message>
        <source>Display Connected Peers</source>
        <translation>Afficher les pairs connectés</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted. Operation aborted.</source>
        <translation>« %1 » a été supprimé. Opération annulée.</translation>
    </message>
    <message>
        <source>MAC address: %1</source>
        <translation>Adresse MAC : %1</translation>
    </message>
</context>
<context>
    <name>Cpn::WifiAPPage</name>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Authentication type</source>
        <translation>Type d&apos;authentification</translation>
    </message>
    <message>
        <source>Hexa</source>
        <translation>Hexa</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Masqué</translation>
    </message>
    <message>
        <source>%1, %2 or %3 hexadecimal digits</source>
        <translation>%1, %2 ou %3 chiffres hexadécimaux</translation>
    </message>
    <message>
        <source>%1, %2 or %3 characters</source>
        <translation>%1, %2 ou %3 caractères</translation>
    </message>
    <message>
        <source>%1 hexadecimal digits</source>
        <translation>%1 chiffres hexadécimaux</translation>
    </message>
    <message>
        <source>between %1 and %2 characters</source>
        <translation>entre %1 et %2 caractères</translation>
    </message>
</context>
<context>
    <name>Cpn::WireGraphics</name>
    <message>
        <source>Can not draw a wire without two points</source>
        <translation>Impossible de dessiner un câble sans deux points</translation>
    </message>
    <message>
        <source>Wire %1 has no layout: it is not drawn</source>
        <translation>Le câble %1 n&apos;a pas de disposition : il n&apos;est pas dessiné</translation>
    </message>
    <message>
        <source>Change to 0 angle</source>
        <translation>Passer à 0 angle</translation>
    </message>
    <message>
        <source>Change to 1 angle</source>
        <translation>Passer à 1 angle</translation>
    </message>
    <message>
        <source>Change to 2 angles</source>
        <translation>Passer à 2 angles</translation>
    </message>
    <message>
        <source>Unplug from %1</source>
        <translation>Débrancher de %1</translation>
    </message>
    <message>
        <source>Add to catalog</source>
        <translation>Ajouter au catalogue</translation>
    </message>
</context>
<context>
    <name>Cpn::WirePage</name>
    <message>
        <source>L</source>
        <translation>G</translation>
    </message>
    <message>
        <source>R</source>
        <translation>D</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Délai</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Perte</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Dup</source>
        <translation>Dupl.</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>Bande passante</translation>
    </message>
    <message>
        <source>kB/s</source>
        <translation>ko/s</translation>
    </message>
    <message>
        <source>MTU</source>
        <translation>MTU</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>octets</translation>
    </message>
    <message>
        <source>L (left)</source>
        <translation>G (gauche)</translation>
    </message>
    <message>
        <source>R (right)</source>
        <translation>D (droite)</translation>
    </message>
</context>
<context>
    <name>Cpn::WirePlugSelector</name>
    <message>
        <source>Source entity has no available plug. Aborting</source>
        <translation>L&apos;entité source n&apos;a aucun connecteur libre. Abandon</translation>
    </message>
</context>
<context>
    <name>Cpn::WirePlugToEntityDialog</name>
    <message>
        <source>Wire plugging</source>
        <translation>Branchement du câble</translation>
    </message>
</context>
<context>
    <name>Cpn::ZoomSliderWidget</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>CpnMainWindow</name>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importer</translation>
    </message>
    <message>
        <source>Import entity or topology</source>
        <translation>Importer une entité ou une topologie</translation>
    </message>
    <message>
        <source>ISOs &amp;Manager</source>
        <translation>&amp;Gestionnaire d&apos;ISO</translation>
    </message>
    <message>
        <source>&amp;Create a new entity</source>
        <translation>&amp;Créer une nouvelle entité</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Ctrl+Shift+K</source>
        <translation>Ctrl+Shift+K</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>Se &amp;déconnecter</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>&amp;Platform Monitor</source>
        <translation>Surveillance de la &amp;plateforme</translation>
    </message>
    <message>
        <source>&amp;User Manager</source>
        <translation>Gestionnaire d&apos;&amp;utilisateurs</translation>
    </message>
    <message>
        <source>Restore Default View</source>
        <translation>Restaurer la vue par défaut</translation>
    </message>
    <message>
        <source>Hide dockable widgets</source>
        <translation>Masquer les panneaux ancrables</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Account</source>
        <translation>&amp;Compte</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>Topology Toolbar</source>
        <translation>Barre d&apos;outils de topologie</translation>
    </message>
    <message>
        <source>Entity Toolbar</source>
        <translation>Barre d&apos;outils des entités</translation>
    </message>
    <message>
        <source>Remote displays bar</source>
        <translation>Barre des affichages distants</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Journaux</translation>
    </message>
</context>
<context>
    <name>CustomRightDialog</name>
    <message>
        <source>Customize each topology</source>
        <translation>Personnaliser chaque topologie</translation>
    </message>
</context>
<context>
    <name>EntitiesSettingsPage</name>
    <message>
        <source>Entity Default Clone Type</source>
        <translation>Type de clone par défaut des entités</translation>
    </message>
    <message>
        <source>full clone</source>
        <translation>clone complet</translation>
    </message>
    <message>
        <source>linked clone</source>
        <translation>clone lié</translation>
    </message>
    <message>
        <source>Remote Display Options</source>
        <translation>Options d&apos;affichage distant</translation>
    </message>
    <message>
        <source>Detached Tab</source>
        <translation>Onglet détaché</translation>
    </message>
</context>
<context>
    <name>EntityCatalogWidget</name>
    <message>
        <source>panel</source>
        <translation>panneau</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Rechercher...</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ajouter un dossier</translation>
    </message>
    <message>
        <source>Add a new folder</source>
        <translation>Ajouter un nouveau dossier</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Rename selected item</source>
        <translation>Renommer l&apos;élément sélectionné</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete selected item</source>
        <translation>Supprimer l&apos;élément sélectionné</translation>
    </message>
    <message>
        <source>Collapse all</source>
        <translation>Tout replier</translation>
    </message>
    <message>
        <source>Collapse all categories</source>
        <translation>Replier toutes les catégories</translation>
    </message>
    <message>
        <source>Expand all</source>
        <translation>Tout déplier</translation>
    </message>
    <message>
        <source>Expand all categories</source>
        <translation>Déplier toutes les catégories</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>Display selected item properties</source>
        <translation>Afficher les propriétés de l&apos;élément sélectionné</translation>
    </message>
    <message>
        <source>Clone</source>
        <translation>Cloner</translation>
    </message>
    <message>
        <source>Remove from category</source>
        <translation>Retirer de la catégorie</translation>
    </message>
    <message>
        <source>Remove entity from parent category</source>
        <translation>Retirer l&apos;entité de sa catégorie parente</translation>
    </message>
    <message>
        <source>Discard save state</source>
        <translation>Abandonner l&apos;état sauvegardé</translation>
    </message>
    <message>
        <source>Set custom graphic</source>
        <translation>Définir un graphique personnalisé</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Show linked domains</source>
        <translation>Afficher les domaines liés</translation>
    </message>
    <message>
        <source>Rebase</source>
        <translation>Détacher de la base</translation>
    </message>
    <message>
        <source>Rights</source>
        <translation>Droits</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
</context>
<context>
    <name>EntityCloneDialog</name>
    <message>
        <source>Confirmation requested</source>
        <translation>Confirmation demandée</translation>
    </message>
    <message>
        <source>Choose the type of clone :</source>
        <translation>Choisissez le type de clone :</translation>
    </message>
    <message>
        <source>f&amp;ull clones</source>
        <translation>clones &amp;complets</translation>
    </message>
    <message>
        <source>&amp;linked clones</source>
        <translation>clones &amp;liés</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Destination catalog:</source>
        <translation>Catalogue de destination :</translation>
    </message>
    <message>
        <source>Keep MAC addresses</source>
        <translation>Conserver les adresses MAC</translation>
    </message>
</context>
<context>
    <name>EntityMoveDialog</name>
    <message>
        <source>Confirmation requested</source>
        <translation>Confirmation demandée</translation>
    </message>
    <message>
        <source>Entity name</source>
        <translation>Nom de l&apos;entité</translation>
    </message>
    <message>
        <source>Destination catalog:</source>
        <translation>Catalogue de destination :</translation>
    </message>
</context>
<context>
    <name>EntityPluggingDialog</name>
    <message>
        <source>Plug an entity</source>
        <translation>Brancher une entité</translation>
    </message>
</context>
<context>
    <name>EntityPluggingWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Wire</source>
        <translation>Câble</translation>
    </message>
</context>
<context>
    <name>GeneralInformationWidget</name>
    <message>
        <source>Service Name:</source>
        <translation>Nom du service :</translation>
    </message>
    <message>
        <source>Product Version:</source>
        <translation>Version du produit :</translation>
    </message>
    <message>
        <source>Service Capabilities:</source>
        <translation>Capacités du service :</translation>
    </message>
    <message>
        <source>Service Address:</source>
        <translation>Adresse du service :</translation>
    </message>
</context>
<context>
    <name>GlobalSettingsWidget</name>
    <message>
        <source>Global settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Save window size on exit:</source>
        <translation>Enregistrer la taille de la fenêtre en quittant :</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Password generator settings</source>
        <translation>Paramètres du générateur de mots de passe</translation>
    </message>
    <message>
        <source>Allowed characters: </source>
        <translation>Caractères autorisés : </translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Revert to default</source>
        <translation>Revenir à la valeur par défaut</translation>
    </message>
    <message>
        <source>Password length:</source>
        <translation>Longueur du mot de passe :</translation>
    </message>
</context>
<context>
    <name>GraphicSelectorDialog</name>
    <message>
        <source>Graphic selector</source>
        <translation>Sélecteur de graphique</translation>
    </message>
    <message>
        <source>Current graphic:</source>
        <translation>Graphique actuel :</translation>
    </message>
    <message>
        <source>Current size:</source>
        <translation>Taille actuelle :</translation>
    </message>
    <message>
        <source>Add a new icon</source>
        <translation>Ajouter une nouvelle icône</translation>
    </message>
    <message>
        <source>Original size:</source>
        <translation>Taille d&apos;origine :</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Keep ratio</source>
        <translation>Conserver les proportions</translation>
    </message>
    <message>
        <source>Custom size:</source>
        <translation>Taille personnalisée :</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Witdh: </source>
        <translation>Largeur : </translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>Hauteur : </translation>
    </message>
</context>
<context>
    <name>GroupEditDialog</name>
    <message>
        <source>Group editor</source>
        <translation>Éditeur de groupe</translation>
    </message>
    <message>
        <source>Group name:</source>
        <translation>Nom du groupe :</translation>
    </message>
    <message>
        <source>Available users:</source>
        <translation>Utilisateurs disponibles :</translation>
    </message>
    <message>
        <source>Users:</source>
        <translation>Utilisateurs :</translation>
    </message>
</context>
<context>
    <name>GroupsManagerWidget</name>
    <message>
        <source>New group</source>
        <translation>Nouveau groupe</translation>
    </message>
    <message>
        <source>Edit group</source>
        <translation>Modifier le groupe</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Supprimer le groupe</translation>
    </message>
</context>
<context>
    <name>HardwareMonitoringWidget</name>
    <message>
        <source>Server uptime:</source>
        <translation>Durée de fonctionnement du serveur :</translation>
    </message>
    <message>
        <source>CPU load:</source>
        <translation>Charge processeur :</translation>
    </message>
    <message>
        <source>Memory load:</source>
        <translation>Charge mémoire :</translation>
    </message>
    <message>
        <source>Swap usage:</source>
        <translation>Utilisation du swap :</translation>
    </message>
    <message>
        <source>Disk space:</source>
        <translation>Espace disque :</translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialogue</translation>
    </message>
    <message>
        <source>Entities</source>
        <translation>Entités</translation>
    </message>
    <message>
        <source>Entity path:</source>
        <translation>Emplacement des entités :</translation>
    </message>
    <message>
        <source>Entity&apos;s new name :</source>
        <translation>Nouveau nom de l&apos;entité :</translation>
    </message>
    <message>
        <source>Topologies</source>
        <translation>Topologies</translation>
    </message>
    <message>
        <source>Topology path:</source>
        <translation>Emplacement de la topologie :</translation>
    </message>
    <message>
        <source>Entities path :</source>
        <translation>Emplacement des entités :</translation>
    </message>
    <message>
        <source>Topology&apos;s new name:</source>
        <translation>Nouveau nom de la topologie :</translation>
    </message>
    <message>
        <source>Number of imports:</source>
        <translation>Nombre d&apos;imports :</translation>
    </message>
    <message>
        <source>Customize each topology</source>
        <translation>Personnaliser chaque topologie</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
</context>
<context>
    <name>IsoManagerDialog</name>
    <message>
        <source>ISOs Manager</source>
        <translation>Gestionnaire des ISO</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>LoadBalancerDialog</name>
    <message>
        <source>Load Balancing</source>
        <translation>Répartition de charge</translation>
    </message>
    <message>
        <source>Behavior used by the load balancing: </source>
        <translation>Comportement de la répartition de charge : </translation>
    </message>
    <message>
        <source>Compute</source>
        <translation>Calculer</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Unselect All</source>
        <translation>Tout désélectionner</translation>
    </message>
    <message>
        <source>Inverse Selection</source>
        <translation>Inverser la sélection</translation>
    </message>
</context>
<context>
    <name>LogMessageWidget</name>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>Show/hide debug message</source>
        <translation>Afficher/masquer les messages de débogage</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Show/hide error message</source>
        <translation>Afficher/masquer les messages d&apos;erreur</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Show/hide warning message</source>
        <translation>Afficher/masquer les messages d&apos;avertissement</translation>
    </message>
    <message>
        <source>Trace</source>
        <translation>Trace</translation>
    </message>
    <message>
        <source>Show/hide trace</source>
        <translation>Afficher/masquer les traces</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Clear all message</source>
        <translation>Effacer tous les messages</translation>
    </message>
</context>
<context>
    <name>MacAddressManagerWidget</name>
    <message>
        <source>Vendor</source>
        <translation>Fabricant</translation>
    </message>
    <message>
        <source>Enter vendor name</source>
        <translation>Saisissez le nom du fabricant</translation>
    </message>
    <message>
        <source>Mac address</source>
        <translation>Adresse MAC</translation>
    </message>
    <message>
        <source>Generate a random MAC address</source>
        <translation>Générer une adresse MAC aléatoire</translation>
    </message>
</context>
<context>
    <name>MemoryDumpDialog</name>
    <message>
        <source>Memory dumps</source>
        <translation>Vidages mémoire</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
</context>
<context>
    <name>NewVlanForm</name>
    <message>
        <source>ID:</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
</context>
<context>
    <name>NodeResourceWidget</name>
    <message>
        <source>CPU</source>
        <translation>Processeur</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Current :</source>
        <translation>Actuel :</translation>
    </message>
    <message>
        <source>Estimate :</source>
        <translation>Estimation :</translation>
    </message>
</context>
<context>
    <name>OptionsEditionWidget</name>
    <message>
        <source>Interface:</source>
        <translation>Interface :</translation>
    </message>
    <message>
        <source>Time limit:</source>
        <translation>Limite de temps :</translation>
    </message>
    <message>
        <source> seconds</source>
        <translation> secondes</translation>
    </message>
    <message>
        <source>Packet limit:</source>
        <translation>Limite de paquets :</translation>
    </message>
    <message>
        <source> packets</source>
        <translation> paquets</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filtre :</translation>
    </message>
    <message>
        <source>Example: &quot; src host 192.168.0.2 &quot;</source>
        <translation>Exemple : &quot; src host 192.168.0.2 &quot;</translation>
    </message>
    <message>
        <source>Start capture</source>
        <translation>Démarrer la capture</translation>
    </message>
    <message>
        <source>Reset form</source>
        <translation>Réinitialiser le formulaire</translation>
    </message>
</context>
<context>
    <name>PlatformMonitorContainer</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>PlatformMonitorWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Unable to open style.css</source>
        <translation>Impossible d&apos;ouvrir style.css</translation>
    </message>
    <message>
        <source>&lt;b&gt;Name:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;b&gt;Nom&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Available plugs:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1/%2&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Connecteurs libres&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1/%2&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Node:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Nœud&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Type:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Type&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Mode:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Mode&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Hub</source>
        <translation>Concentrateur</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Commutateur</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;STP:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;STP&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;SSID:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;SSID&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;b&gt;Connected peers:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</source>
        <translation>&lt;br/&gt;&lt;b&gt;Pairs connectés&amp;nbsp;:&amp;nbsp;&lt;/b&gt;&lt;i&gt;%1&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domaine</translation>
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
        <source>KVM</source>
        <translation>KVM</translation>
    </message>
    <message>
        <source>Qemu</source>
        <translation>Qemu</translation>
    </message>
    <message>
        <source>VMware</source>
        <translation>VMware</translation>
    </message>
    <message>
        <source>&lt;h2&gt;%1 %2&lt;/h2&gt;&lt;p&gt;%1 is the graphical interface of the veslora platform.&lt;/p&gt;&lt;p&gt;This software is part of the veslora platform framework, whose licence you have accepted.&lt;br/&gt;Any partial reproduction or distribution of it is forbidden.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;https://www.ostrelle.com/caprona/third-party-licenses&quot;&gt;Third party licenses&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;h2&gt;%1 %2&lt;/h2&gt;&lt;p&gt;%1 est l&apos;interface graphique de la plateforme veslora.&lt;/p&gt;&lt;p&gt;Ce logiciel fait partie du cadre applicatif de la plateforme veslora, dont vous avez accepté la licence.&lt;br/&gt;Toute reproduction ou diffusion, même partielle, en est interdite.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;https://www.ostrelle.com/caprona/third-party-licenses&quot;&gt;Licences tierces&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Error when opening the file: %1</source>
        <translation>Erreur à l&apos;ouverture du fichier : %1</translation>
    </message>
    <message>
        <source>Error while reading the SVG file %1</source>
        <translation>Erreur à la lecture du fichier SVG %1</translation>
    </message>
    <message>
        <source>Got an error while parsing %1: %2</source>
        <translation>Erreur à l&apos;analyse de %1 : %2</translation>
    </message>
    <message>
        <source>Got an unknown error while parsing %1</source>
        <translation>Erreur inconnue à l&apos;analyse de %1</translation>
    </message>
    <message>
        <source>Got an error while parsing an SVG file: %2</source>
        <translation>Erreur à l&apos;analyse d&apos;un fichier SVG : %2</translation>
    </message>
    <message>
        <source>Got an unknown error while parsing an SVG file</source>
        <translation>Erreur inconnue à l&apos;analyse d&apos;un fichier SVG</translation>
    </message>
    <message>
        <source>Remote Control Manager</source>
        <translation>Gestionnaire de contrôle à distance</translation>
    </message>
    <message>
        <source>Fullscreen Tab</source>
        <translation>Onglet en plein écran</translation>
    </message>
    <message>
        <source>Detach Tab</source>
        <translation>Détacher l&apos;onglet</translation>
    </message>
    <message>
        <source>Reattach Tab</source>
        <translation>Rattacher l&apos;onglet</translation>
    </message>
    <message>
        <source>Take R/W access</source>
        <translation>Prendre l&apos;accès en lecture/écriture</translation>
    </message>
    <message>
        <source>Send Keys</source>
        <translation>Envoyer des touches</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Toutes</translation>
    </message>
    <message>
        <source>Cpu and Memory overflow</source>
        <translation>Dépassement processeur et mémoire</translation>
    </message>
    <message>
        <source>Cpu overflow</source>
        <translation>Dépassement processeur</translation>
    </message>
    <message>
        <source>Memory overflow</source>
        <translation>Dépassement mémoire</translation>
    </message>
    <message>
        <source>Number of entities: cur = </source>
        <translation>Nombre d&apos;entités : act = </translation>
    </message>
</context>
<context>
    <name>RemoteAccess::KeyboardEventFilter</name>
    <message>
        <source>Console keyboard capture is off: the windowing system is not X11. Keys typed in a console still reach it.</source>
        <translation>La capture du clavier des consoles est désactivée : le système de fenêtrage n&apos;est pas X11. Les touches tapées dans une console lui parviennent toujours.</translation>
    </message>
</context>
<context>
    <name>RemoteAccess::RemoteManager</name>
    <message>
        <source>Cannot handle this type of connection</source>
        <translation>Impossible de gérer ce type de connexion</translation>
    </message>
    <message>
        <source>Cannot open connection</source>
        <translation>Impossible d&apos;ouvrir la connexion</translation>
    </message>
    <message>
        <source>Cannot reopen unexisting connection</source>
        <translation>Impossible de rouvrir une connexion inexistante</translation>
    </message>
</context>
<context>
    <name>RemoteAccess::RemoteViewFactory</name>
    <message>
        <source>the factory does not contains this type of display</source>
        <translation>la fabrique ne contient pas ce type d&apos;affichage</translation>
    </message>
</context>
<context>
    <name>RemoteAccess::SpiceWorker</name>
    <message>
        <source>Unsupported console surface (format %1, %2 x %3, stride %4)</source>
        <translation>Surface de console non prise en charge (format %1, %2 x %3, pas %4)</translation>
    </message>
    <message>
        <source>Spice file transfer succeeded</source>
        <translation>Transfert de fichier Spice réussi</translation>
    </message>
    <message>
        <source>Spice file transfer failed with error: %1</source>
        <translation>Échec du transfert de fichier Spice avec l&apos;erreur : %1</translation>
    </message>
    <message>
        <source>Spice file transfer failed with unspecified error</source>
        <translation>Échec du transfert de fichier Spice avec une erreur non précisée</translation>
    </message>
    <message>
        <source>Secure console connection refused: the console&apos;s certificate could not be verified (it does not come from the platform&apos;s authority or does not belong to this console), or the secure exchange failed.</source>
        <translation>Connexion sécurisée à la console refusée : le certificat de la console n&apos;a pas pu être vérifié (il ne provient pas de l&apos;autorité de la plateforme ou n&apos;appartient pas à cette console), ou l&apos;échange sécurisé a échoué.</translation>
    </message>
</context>
<context>
    <name>SnapshotCreationDialog</name>
    <message>
        <source>Create snapshots</source>
        <translation>Créer des instantanés</translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation>Enregistrer sous :</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
</context>
<context>
    <name>SnapshotDetails</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
</context>
<context>
    <name>SnapshotManager</name>
    <message>
        <source>Revert to snapshot</source>
        <translation>Revenir à l&apos;instantané</translation>
    </message>
    <message>
        <source>Delete snapshot</source>
        <translation>Supprimer l&apos;instantané</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Show snapshot details</source>
        <translation>Afficher les détails de l&apos;instantané</translation>
    </message>
    <message>
        <source>Create snapshot</source>
        <translation>Créer un instantané</translation>
    </message>
</context>
<context>
    <name>SystemInformationWidget</name>
    <message>
        <source>Linux Kernel:</source>
        <translation>Noyau Linux :</translation>
    </message>
    <message>
        <source>Processor:</source>
        <translation>Processeur :</translation>
    </message>
    <message>
        <source>Memory:</source>
        <translation>Mémoire :</translation>
    </message>
    <message>
        <source>Swap:</source>
        <translation>Swap :</translation>
    </message>
</context>
<context>
    <name>TopologyCloneDialog</name>
    <message>
        <source>Clone Topology</source>
        <translation>Cloner la topologie</translation>
    </message>
    <message>
        <source>Choose the type of the clone:</source>
        <translation>Choisissez le type de clone :</translation>
    </message>
    <message>
        <source>f&amp;ull clone</source>
        <translation>clone &amp;complet</translation>
    </message>
    <message>
        <source>If this option is selected, KVM/QEMU compatible domains will be linked clone.</source>
        <translation>Si cette option est choisie, les domaines compatibles KVM/QEMU seront des clones liés.</translation>
    </message>
    <message>
        <source>&amp;linked clone</source>
        <translation>clone &amp;lié</translation>
    </message>
    <message>
        <source>If this option is selected, linked clones will be rebased. Independent entities will be fully cloned</source>
        <translation>Si cette option est choisie, les clones liés seront rebasés. Les entités indépendantes seront entièrement clonées</translation>
    </message>
    <message>
        <source>rebased clone</source>
        <translation>clone rebasé</translation>
    </message>
    <message>
        <source>Keep MAC addresses</source>
        <translation>Conserver les adresses MAC</translation>
    </message>
</context>
<context>
    <name>TopologyContainer</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>TopologyDialog</name>
    <message>
        <source>Topology catalog</source>
        <translation>Catalogue des topologies</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Rechercher ...</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Clone</source>
        <translation>Cloner</translation>
    </message>
    <message>
        <source>New topology</source>
        <translation>Nouvelle topologie</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>Display topology properties</source>
        <translation>Afficher les propriétés de la topologie</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete selected topology</source>
        <translation>Supprimer la topologie sélectionnée</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>Décharger</translation>
    </message>
    <message>
        <source>Unload selected topology</source>
        <translation>Décharger la topologie sélectionnée</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Réparer</translation>
    </message>
    <message>
        <source>Fix selected topolgy</source>
        <translation>Réparer la topologie sélectionnée</translation>
    </message>
    <message>
        <source>Clone selected topology</source>
        <translation>Cloner la topologie sélectionnée</translation>
    </message>
    <message>
        <source>Rights</source>
        <translation>Droits</translation>
    </message>
</context>
<context>
    <name>TopologyExportWidget</name>
    <message>
        <source>Compress all</source>
        <translation>Tout compresser</translation>
    </message>
    <message>
        <source>Estimating size...</source>
        <translation>Estimation de la taille...</translation>
    </message>
    <message>
        <source>Create a .tar archive</source>
        <translation>Créer une archive .tar</translation>
    </message>
    <message>
        <source>Topology&apos;s new name</source>
        <translation>Nouveau nom de la topologie</translation>
    </message>
    <message>
        <source>Run export</source>
        <translation>Lancer l&apos;export</translation>
    </message>
</context>
<context>
    <name>TopologyFormatSettingsWidget</name>
    <message>
        <source>Default background color:</source>
        <translation>Couleur de fond par défaut :</translation>
    </message>
    <message>
        <source>Topology Color</source>
        <translation>Couleur de la topologie</translation>
    </message>
    <message>
        <source>Default wire color:</source>
        <translation>Couleur des câbles par défaut :</translation>
    </message>
    <message>
        <source>Wire color</source>
        <translation>Couleur des câbles</translation>
    </message>
    <message>
        <source>Grid mode enabled by default:</source>
        <translation>Grille activée par défaut :</translation>
    </message>
    <message>
        <source>Radius for dropping multiple entities:</source>
        <translation>Rayon de dépôt de plusieurs entités :</translation>
    </message>
    <message>
        <source>Angle for dropping multiple entities:</source>
        <translation>Angle de dépôt de plusieurs entités :</translation>
    </message>
    <message>
        <source>Default wire origin mode:</source>
        <translation>Mode d&apos;origine des câbles par défaut :</translation>
    </message>
    <message>
        <source>Elide mode for names:</source>
        <translation>Troncature des noms :</translation>
    </message>
    <message>
        <source>Display port numbers on hover:</source>
        <translation>Afficher les numéros de port au survol :</translation>
    </message>
    <message>
        <source>Enable mosaic tab (requires restart)</source>
        <translation>Activer l&apos;onglet mosaïque (redémarrage nécessaire)</translation>
    </message>
</context>
<context>
    <name>TopologySaveAllDialog</name>
    <message>
        <source>Save Topology</source>
        <translation>Enregistrer la topologie</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Tout désélectionner</translation>
    </message>
</context>
<context>
    <name>TopologySaveDialog</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation>Enregistrer sous :</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Chemin :</translation>
    </message>
</context>
<context>
    <name>TopologySizeDialog</name>
    <message>
        <source>Layout properties</source>
        <translation>Propriétés de la mise en page</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Wid&amp;th:</source>
        <translation>Lar&amp;geur :</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Hei&amp;ght:</source>
        <translation>&amp;Hauteur :</translation>
    </message>
    <message>
        <source>Backgro&amp;und color:</source>
        <translation>Co&amp;uleur de fond :</translation>
    </message>
    <message>
        <source>Topology background color</source>
        <translation>Couleur de fond de la topologie</translation>
    </message>
    <message>
        <source>Background image:</source>
        <translation>Image de fond :</translation>
    </message>
    <message>
        <source>Topology background image</source>
        <translation>Image de fond de la topologie</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>TopologyStartWidget</name>
    <message>
        <source>Quick Start</source>
        <translation>Démarrage rapide</translation>
    </message>
</context>
<context>
    <name>TopologyToolBarContent</name>
    <message>
        <source>Topology</source>
        <translation>Topologie</translation>
    </message>
    <message>
        <source>Load balancing</source>
        <translation>Répartition de charge</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Default wire color</source>
        <translation>Couleur des câbles</translation>
    </message>
    <message>
        <source>Topology properties</source>
        <translation>Propriétés de la topologie</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Mise en page</translation>
    </message>
    <message>
        <source>Grid mode</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>Show labels</source>
        <translation>Afficher les noms</translation>
    </message>
    <message>
        <source>Show statuses</source>
        <translation>Afficher les états</translation>
    </message>
</context>
<context>
    <name>TopologyWidget</name>
    <message>
        <source>Start entity</source>
        <translation>Démarrer l&apos;entité</translation>
    </message>
    <message>
        <source>Start selected entity (F5)</source>
        <translation>Démarrer l&apos;entité sélectionnée (F5)</translation>
    </message>
    <message>
        <source>Pause entity</source>
        <translation>Mettre l&apos;entité en pause</translation>
    </message>
    <message>
        <source>Pause selected entity (F6)</source>
        <translation>Mettre en pause l&apos;entité sélectionnée (F6)</translation>
    </message>
    <message>
        <source>Stop entity</source>
        <translation>Arrêter l&apos;entité</translation>
    </message>
    <message>
        <source>Stop selected entity (F8)</source>
        <translation>Arrêter l&apos;entité sélectionnée (F8)</translation>
    </message>
    <message>
        <source>New topology</source>
        <translation>Nouvelle topologie</translation>
    </message>
    <message>
        <source>Create new topology</source>
        <translation>Créer une nouvelle topologie</translation>
    </message>
    <message>
        <source>Open topology</source>
        <translation>Ouvrir une topologie</translation>
    </message>
    <message>
        <source>Open existing topology</source>
        <translation>Ouvrir une topologie existante</translation>
    </message>
    <message>
        <source>Save topology</source>
        <translation>Sauvegarder la topologie</translation>
    </message>
    <message>
        <source>Save current topology</source>
        <translation>Sauvegarder la topologie courante</translation>
    </message>
    <message>
        <source>Save topology as...</source>
        <translation>Sauvegarder la topologie sous...</translation>
    </message>
    <message>
        <source>Save current topology as...</source>
        <translation>Sauvegarder la topologie courante sous...</translation>
    </message>
    <message>
        <source>Select and move an item</source>
        <translation>Sélectionner et déplacer un élément</translation>
    </message>
    <message>
        <source>Select and move an item (Escape)</source>
        <translation>Sélectionner et déplacer un élément (Échap)</translation>
    </message>
    <message>
        <source>Draw and connect a wire</source>
        <translation>Tracer et connecter un câble</translation>
    </message>
    <message>
        <source>Draw and connect a wire (W)</source>
        <translation>Tracer et connecter un câble (W)</translation>
    </message>
    <message>
        <source>Grid mode</source>
        <translation>Mode grille</translation>
    </message>
    <message>
        <source>Enable grid mode</source>
        <translation>Activer le mode grille</translation>
    </message>
    <message>
        <source>Draw and connect a wire with 1 angle</source>
        <translation>Tracer et connecter un câble à 1 angle</translation>
    </message>
    <message>
        <source>Draw and connect a wire with 1 angle (1)</source>
        <translation>Tracer et connecter un câble à 1 angle (1)</translation>
    </message>
    <message>
        <source>Draw and connect a wire with 2 angles</source>
        <translation>Tracer et connecter un câble à 2 angles</translation>
    </message>
    <message>
        <source>Draw and connect a wire with 2 angles (2)</source>
        <translation>Tracer et connecter un câble à 2 angles (2)</translation>
    </message>
    <message>
        <source>Define entity</source>
        <translation>Définir l&apos;entité</translation>
    </message>
    <message>
        <source>Define selected entity (F4)</source>
        <translation>Définir l&apos;entité sélectionnée (F4)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete selected items</source>
        <translation>Supprimer les éléments sélectionnés</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>Remote display</source>
        <translation>Affichage distant</translation>
    </message>
    <message>
        <source>Start remote display client (Return)</source>
        <translation>Lancer le client d&apos;affichage distant (Entrée)</translation>
    </message>
    <message>
        <source>USB redirection</source>
        <translation>Redirection USB</translation>
    </message>
    <message>
        <source>Select an USB device to redirect</source>
        <translation>Choisir un périphérique USB à rediriger</translation>
    </message>
    <message>
        <source>Topology properties</source>
        <translation>Propriétés de la topologie</translation>
    </message>
    <message>
        <source>Display topology properties</source>
        <translation>Afficher les propriétés de la topologie</translation>
    </message>
    <message>
        <source>Layout properties</source>
        <translation>Propriétés de la mise en page</translation>
    </message>
    <message>
        <source>Edit layout properties</source>
        <translation>Modifier les propriétés de la mise en page</translation>
    </message>
    <message>
        <source>Save entity</source>
        <translation>Sauvegarder l&apos;entité</translation>
    </message>
    <message>
        <source>Save selected entity (F7)</source>
        <translation>Sauvegarder l&apos;entité sélectionnée (F7)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Print Topology</source>
        <translation>Imprimer la topologie</translation>
    </message>
    <message>
        <source>Print Selection</source>
        <translation>Imprimer la sélection</translation>
    </message>
    <message>
        <source>Print current selection</source>
        <translation>Imprimer la sélection courante</translation>
    </message>
    <message>
        <source>Print Current View</source>
        <translation>Imprimer la vue courante</translation>
    </message>
    <message>
        <source>Print current view</source>
        <translation>Imprimer la vue courante</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Capture d&apos;écran</translation>
    </message>
    <message>
        <source>Screenshot Topology</source>
        <translation>Capture d&apos;écran de la topologie</translation>
    </message>
    <message>
        <source>Screenshot Current View</source>
        <translation>Capture d&apos;écran de la vue courante</translation>
    </message>
    <message>
        <source>Screenshot current view</source>
        <translation>Capture d&apos;écran de la vue courante</translation>
    </message>
    <message>
        <source>Screenshot Selection</source>
        <translation>Capture d&apos;écran de la sélection</translation>
    </message>
    <message>
        <source>Screenshot current selection</source>
        <translation>Capture d&apos;écran de la sélection courante</translation>
    </message>
    <message>
        <source>Screenshot Transparent Background</source>
        <translation>Capture d&apos;écran à fond transparent</translation>
    </message>
    <message>
        <source>Transparent Background</source>
        <translation>Fond transparent</translation>
    </message>
    <message>
        <source>Toggle Entity Label</source>
        <translation>Afficher les étiquettes des entités</translation>
    </message>
    <message>
        <source>Toggle label</source>
        <translation>Afficher ou masquer les étiquettes</translation>
    </message>
    <message>
        <source>Capture Job</source>
        <translation>Tâche de capture</translation>
    </message>
    <message>
        <source>Display capture job management</source>
        <translation>Afficher la gestion des tâches de capture</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close current topology</source>
        <translation>Fermer la topologie courante</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>Tout fermer</translation>
    </message>
    <message>
        <source>Close all opened topologies</source>
        <translation>Fermer toutes les topologies ouvertes</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Select all the entities and wires</source>
        <translation>Sélectionner toutes les entités et tous les câbles</translation>
    </message>
    <message>
        <source>Undefine entity</source>
        <translation>Dédéfinir l&apos;entité</translation>
    </message>
    <message>
        <source>Undefine selected entity (F9)</source>
        <translation>Dédéfinir l&apos;entité sélectionnée (F9)</translation>
    </message>
    <message>
        <source>Load Balancer</source>
        <translation>Répartiteur de charge</translation>
    </message>
    <message>
        <source>Launch load balancer</source>
        <translation>Lancer le répartiteur de charge</translation>
    </message>
    <message>
        <source>Refresh Status</source>
        <translation>Actualiser l&apos;état</translation>
    </message>
    <message>
        <source>Force to Default</source>
        <translation>Forcer par défaut</translation>
    </message>
    <message>
        <source>Force to Hide</source>
        <translation>Forcer le masquage</translation>
    </message>
    <message>
        <source>Force to Show</source>
        <translation>Forcer l&apos;affichage</translation>
    </message>
    <message>
        <source>Apply custom color</source>
        <translation>Appliquer la couleur personnalisée</translation>
    </message>
    <message>
        <source>Create snapshot</source>
        <translation>Créer un instantané</translation>
    </message>
    <message>
        <source>Set custom graphic</source>
        <translation>Choisir un graphique personnalisé</translation>
    </message>
    <message>
        <source>Snapshot manager</source>
        <translation>Gestionnaire d&apos;instantanés</translation>
    </message>
    <message>
        <source>Open snapshot manager</source>
        <translation>Ouvrir le gestionnaire d&apos;instantanés</translation>
    </message>
    <message>
        <source>Wire color</source>
        <translation>Couleur des câbles</translation>
    </message>
    <message>
        <source>Current wire color</source>
        <translation>Couleur courante des câbles</translation>
    </message>
    <message>
        <source>Change wire color</source>
        <translation>Changer la couleur du câble</translation>
    </message>
    <message>
        <source>Change label color</source>
        <translation>Changer la couleur de l&apos;étiquette</translation>
    </message>
    <message>
        <source>Toggle Status Icons</source>
        <translation>Afficher les icônes d&apos;état</translation>
    </message>
    <message>
        <source>Display Memory Dumps</source>
        <translation>Afficher les vidages mémoire</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Send an ACPI shutdown signal to selected entity (F10)</source>
        <translation>Envoyer un signal d&apos;arrêt ACPI à l&apos;entité sélectionnée (F10)</translation>
    </message>
    <message>
        <source>Toggle entity immutability</source>
        <translation>Basculer l&apos;immuabilité de l&apos;entité</translation>
    </message>
    <message>
        <source>Toggle entity immutability (I)</source>
        <translation>Basculer l&apos;immuabilité de l&apos;entité (I)</translation>
    </message>
    <message>
        <source>Select previous topology</source>
        <translation>Sélectionner la topologie précédente</translation>
    </message>
    <message>
        <source>Select next topology</source>
        <translation>Sélectionner la topologie suivante</translation>
    </message>
    <message>
        <source>Commit immutable changes</source>
        <translation>Valider les modifications immuables</translation>
    </message>
    <message>
        <source>Commit changes on the immutable domain(s)</source>
        <translation>Valider les modifications des domaines immuables</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Rename the selected entity</source>
        <translation>Renommer l&apos;entité sélectionnée</translation>
    </message>
</context>
<context>
    <name>UsbManagerDialog</name>
    <message>
        <source>Usb Manager</source>
        <translation>Gestionnaire USB</translation>
    </message>
    <message>
        <source>USB devices:</source>
        <translation>Périphériques USB :</translation>
    </message>
</context>
<context>
    <name>UserCloneDialog</name>
    <message>
        <source>User clone</source>
        <translation>Clonage d&apos;utilisateur</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Nom d&apos;utilisateur :</translation>
    </message>
    <message>
        <source>Number of clone:</source>
        <translation>Nombre de clones :</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Generate password</source>
        <translation>Générer un mot de passe</translation>
    </message>
    <message>
        <source>Confirm password:</source>
        <translation>Confirmer le mot de passe :</translation>
    </message>
</context>
<context>
    <name>UserEditDialog</name>
    <message>
        <source>User editor</source>
        <translation>Éditeur d&apos;utilisateur</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>Nom d&apos;&amp;utilisateur :</translation>
    </message>
    <message>
        <source>First name:</source>
        <translation>Prénom :</translation>
    </message>
    <message>
        <source>Last name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Confirm password:</source>
        <translation>Confirmer le mot de passe :</translation>
    </message>
    <message>
        <source>Creation:</source>
        <translation>Création :</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Last modification:</source>
        <translation>Dernière modification :</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Statut :</translation>
    </message>
    <message>
        <source>&amp;Enabled</source>
        <translation>&amp;Activé</translation>
    </message>
    <message>
        <source>Global rights</source>
        <translation>Droits globaux</translation>
    </message>
    <message>
        <source>Manage ISO files</source>
        <translation>Gérer les fichiers ISO</translation>
    </message>
    <message>
        <source>Manage custom icons</source>
        <translation>Gérer les icônes personnalisées</translation>
    </message>
    <message>
        <source>Available groups:</source>
        <translation>Groupes disponibles :</translation>
    </message>
    <message>
        <source>Groups:</source>
        <translation>Groupes :</translation>
    </message>
    <message>
        <source>Generate password</source>
        <translation>Générer un mot de passe</translation>
    </message>
    <message>
        <source>Generate a random password</source>
        <translation>Générer un mot de passe aléatoire</translation>
    </message>
</context>
<context>
    <name>UserManagerTabs</name>
    <message>
        <source>Users</source>
        <translation>Utilisateurs</translation>
    </message>
    <message>
        <source>Manage users</source>
        <translation>Gérer les utilisateurs</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groupes</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>Gérer les groupes</translation>
    </message>
    <message>
        <source>API keys</source>
        <translation>Clés d&apos;API</translation>
    </message>
</context>
<context>
    <name>UsersManagerWidget</name>
    <message>
        <source>New user</source>
        <translation>Nouvel utilisateur</translation>
    </message>
    <message>
        <source>Clone user</source>
        <translation>Cloner l&apos;utilisateur</translation>
    </message>
    <message>
        <source>Edit user</source>
        <translation>Modifier l&apos;utilisateur</translation>
    </message>
    <message>
        <source>Delete user</source>
        <translation>Supprimer l&apos;utilisateur</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>Display online users</source>
        <translation>Afficher les utilisateurs en ligne</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activés</translation>
    </message>
    <message>
        <source>Display enabled users</source>
        <translation>Afficher les utilisateurs activés</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivés</translation>
    </message>
    <message>
        <source>Display disabled users</source>
        <translation>Afficher les utilisateurs désactivés</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Display all users</source>
        <translation>Afficher tous les utilisateurs</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Display offline users</source>
        <translation>Afficher les utilisateurs hors ligne</translation>
    </message>
    <message>
        <source>Disconnect user</source>
        <translation>Déconnecter l&apos;utilisateur</translation>
    </message>
</context>
<context>
    <name>VesloraMonitoringWidget</name>
    <message>
        <source>Service uptime:</source>
        <translation>Durée de fonctionnement du service :</translation>
    </message>
    <message>
        <source>Virtual processors:</source>
        <translation>Processeurs virtuels :</translation>
    </message>
    <message>
        <source>Virtual memory allocation:</source>
        <translation>Allocation de mémoire virtuelle :</translation>
    </message>
    <message>
        <source>Defined entities:</source>
        <translation>Entités définies :</translation>
    </message>
    <message>
        <source>Hybrid Cards:</source>
        <translation>Cartes hybrides :</translation>
    </message>
</context>
<context>
    <name>VesloraSettingsWidget</name>
    <message>
        <source>Maximum distributed thread:</source>
        <translation>Nombre maximal de fils distribués :</translation>
    </message>
    <message>
        <source>Maximum virtual processors:</source>
        <translation>Nombre maximal de processeurs virtuels :</translation>
    </message>
    <message>
        <source>Maximum virtual memory:</source>
        <translation>Mémoire virtuelle maximale :</translation>
    </message>
</context>
<context>
    <name>VlanPopup</name>
    <message>
        <source>Vlan Properties</source>
        <translation>Propriétés du VLAN</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Desc.:</source>
        <translation>Desc. :</translation>
    </message>
</context>
<context>
    <name>WifiAPConnectedPeersWidget</name>
    <message>
        <source>WifiAP connected peers</source>
        <translation>Pairs connectés au point d&apos;accès Wi-Fi</translation>
    </message>
    <message>
        <source>SSID:</source>
        <translation>SSID :</translation>
    </message>
    <message>
        <source>Connected Peers:</source>
        <translation>Pairs connectés :</translation>
    </message>
</context>
<context>
    <name>WireAddToCatalogDialog</name>
    <message>
        <source>Add wire to catalog</source>
        <translation>Ajouter le câble au catalogue</translation>
    </message>
    <message>
        <source>Name :</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Path : </source>
        <translation>Chemin : </translation>
    </message>
</context>
<context>
    <name>WirePlugSelector</name>
    <message>
        <source>Plug selector</source>
        <translation>Sélecteur de connecteur</translation>
    </message>
</context>
</TS>
