<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Korrin::ACLManagerI</name>
    <message>
        <source>ACL Target type &apos;%1&apos; is already registered.</source>
        <translation>Le type de cible de liste de contrôle d&apos;accès &apos;%1&apos; est déjà enregistré.</translation>
    </message>
    <message>
        <source>Could not locate Access Control List for key &apos;%1/%2&apos;</source>
        <translation>Impossible de trouver la liste de contrôle d&apos;accès pour la clé &apos;%1/%2&apos;</translation>
    </message>
    <message>
        <source>Trying to test right for an unregistered object. Aborting...</source>
        <translation>Tentative de vérification d&apos;un droit pour un objet non enregistré. Abandon...</translation>
    </message>
    <message>
        <source>Trying to test right for object with Id &apos;%1&apos; which has an invalid Hierachical set. Aborting...</source>
        <translation>Tentative de vérification d&apos;un droit pour l&apos;objet d&apos;identifiant &apos;%1&apos;, dont l&apos;ensemble hiérarchique est invalide. Abandon...</translation>
    </message>
    <message>
        <source>Trying to test right for user with Id &apos;%1&apos; who has an invalid Hierachical set. Aborting...</source>
        <translation>Tentative de vérification d&apos;un droit pour l&apos;utilisateur d&apos;identifiant &apos;%1&apos;, dont l&apos;ensemble hiérarchique est invalide. Abandon...</translation>
    </message>
    <message>
        <source>Trying to test an ACL with key &apos;%1/%2&apos; which has an invalid Hierachical set. Ignoring ACL...</source>
        <translation>Tentative de vérification de la liste de contrôle d&apos;accès de clé &apos;%1/%2&apos;, dont l&apos;ensemble hiérarchique est invalide. Liste de contrôle d&apos;accès ignorée...</translation>
    </message>
    <message>
        <source>Found an invalid ACL which match key &apos;%1/%2&apos;. Ignoring ACL...</source>
        <translation>Liste de contrôle d&apos;accès invalide trouvée pour la clé &apos;%1/%2&apos;. Liste de contrôle d&apos;accès ignorée...</translation>
    </message>
    <message>
        <source>User &apos;%1&apos; is trying to update an unauthorized Access Control List with key &apos;%2/%3&apos;.</source>
        <translation>L&apos;utilisateur &apos;%1&apos; tente de modifier une liste de contrôle d&apos;accès non autorisée de clé &apos;%2/%3&apos;.</translation>
    </message>
    <message>
        <source>Skipping empty Access Control List insert (giving no rights) for %1/%2 because it already has no rights.</source>
        <translation>Insertion d&apos;une liste de contrôle d&apos;accès vide (n&apos;accordant aucun droit) ignorée pour %1/%2, car aucun droit n&apos;y est déjà accordé.</translation>
    </message>
    <message>
        <source>Trying to set an Access Control List by a user with Id &apos;%1&apos; who has an invalid Hierachical set. Aborting...</source>
        <translation>Tentative de définition d&apos;une liste de contrôle d&apos;accès par l&apos;utilisateur d&apos;identifiant &apos;%1&apos;, dont l&apos;ensemble hiérarchique est invalide. Abandon...</translation>
    </message>
    <message>
        <source>Trying to set an Access Control List (Key &apos;%1/%2&apos;) with an invalid Hierachical set. Aborting...</source>
        <translation>Tentative de définition d&apos;une liste de contrôle d&apos;accès (clé &apos;%1/%2&apos;) avec un ensemble hiérarchique invalide. Abandon...</translation>
    </message>
    <message>
        <source>Could not set an Access Control List with an unauthorized Hierarchical Set level.</source>
        <translation>Impossible de définir une liste de contrôle d&apos;accès avec un niveau d&apos;ensemble hiérarchique non autorisé.</translation>
    </message>
    <message>
        <source>User &apos;%1&apos; is trying to grant rights it does not hold with key &apos;%2/%3&apos;.</source>
        <translation>L&apos;utilisateur &apos;%1&apos; tente d&apos;accorder des droits qu&apos;il ne détient pas avec la clé &apos;%2/%3&apos;.</translation>
    </message>
</context>
<context>
    <name>Korrin::ACLStorage</name>
    <message>
        <source>Duplicate Access Control List found for key &apos;%1/%2&apos;.</source>
        <translation>Liste de contrôle d&apos;accès en double trouvée pour la clé &apos;%1/%2&apos;.</translation>
    </message>
    <message>
        <source>Could not locate Access Control List for key &apos;%1/%2&apos;</source>
        <translation>Impossible de trouver la liste de contrôle d&apos;accès pour la clé &apos;%1/%2&apos;</translation>
    </message>
</context>
<context>
    <name>Korrin::AccessRightsHelper</name>
    <message>
        <source>Invalid access right identifier: %1</source>
        <translation>Identifiant de droit d&apos;accès invalide : %1</translation>
    </message>
    <message>
        <source>Could not build a valid target for object of type &apos;%1&apos;.</source>
        <translation>Impossible de construire une cible valide pour un objet de type &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>Korrin::AuthManagerI</name>
    <message>
        <source>API key %1 doesn&apos;t match any users</source>
        <translation>La clé d&apos;API %1 ne correspond à aucun utilisateur</translation>
    </message>
    <message>
        <source>Unable to authenticate user %1</source>
        <translation>Impossible d&apos;authentifier l&apos;utilisateur %1</translation>
    </message>
    <message>
        <source>User %1 is disabled</source>
        <translation>L&apos;utilisateur %1 est désactivé</translation>
    </message>
    <message>
        <source>User %1 authenticated successfully.</source>
        <translation>L&apos;utilisateur %1 s&apos;est authentifié avec succès.</translation>
    </message>
    <message>
        <source>Trying to set password for unknown user with name &apos;%1&apos;.</source>
        <translation>Tentative de définition du mot de passe d&apos;un utilisateur inconnu nommé &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Can&apos;t set an empty password for user with name &apos;%1&apos;</source>
        <translation>Impossible de définir un mot de passe vide pour l&apos;utilisateur nommé &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Trying to set password for unknown user with Id &apos;%1&apos;.</source>
        <translation>Tentative de définition du mot de passe d&apos;un utilisateur inconnu d&apos;identifiant &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>setPassword: permission denied</source>
        <translation>setPassword : permission refusée</translation>
    </message>
    <message>
        <source>Error while setting the password for user %1</source>
        <translation>Erreur lors de la définition du mot de passe de l&apos;utilisateur %1</translation>
    </message>
    <message>
        <source>Password set successfully for user %1</source>
        <translation>Mot de passe défini avec succès pour l&apos;utilisateur %1</translation>
    </message>
</context>
<context>
    <name>Korrin::FileTransferClient</name>
    <message>
        <source>File %1 cannot be opened</source>
        <translation>Le fichier %1 ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>File %1 is empty</source>
        <translation>Le fichier %1 est vide</translation>
    </message>
    <message>
        <source>File %1 has been transfered to %2</source>
        <translation>Le fichier %1 a été transféré vers %2</translation>
    </message>
    <message>
        <source>Cannot upload file with empty path</source>
        <translation>Impossible d&apos;envoyer un fichier sans chemin</translation>
    </message>
    <message>
        <source>Read operation on file %1 failed</source>
        <translation>La lecture du fichier %1 a échoué</translation>
    </message>
    <message>
        <source>File %1 could not be uploaded</source>
        <translation>Le fichier %1 n&apos;a pas pu être envoyé</translation>
    </message>
    <message>
        <source>File %1 has been deleted on the server</source>
        <translation>Le fichier %1 a été supprimé sur le serveur</translation>
    </message>
    <message>
        <source>File %1 cannot be removed</source>
        <translation>Le fichier %1 ne peut pas être supprimé</translation>
    </message>
    <message>
        <source>File %1 could not be downloaded</source>
        <translation>Le fichier %1 n&apos;a pas pu être téléchargé</translation>
    </message>
    <message>
        <source>Write operation on file %1 failed</source>
        <translation>L&apos;écriture du fichier %1 a échoué</translation>
    </message>
    <message>
        <source>Download of file %1 was stopped</source>
        <translation>Le téléchargement du fichier %1 a été interrompu</translation>
    </message>
    <message>
        <source>The stream could not be stopped</source>
        <translation>Le flux n&apos;a pas pu être arrêté</translation>
    </message>
</context>
<context>
    <name>Korrin::FileTransferI</name>
    <message>
        <source>Transfer for %1 timed out</source>
        <translation>Le délai du transfert de %1 a expiré</translation>
    </message>
    <message>
        <source>The file %1 does not exist</source>
        <translation>Le fichier %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>The file %1 is totally empty</source>
        <translation>Le fichier %1 est entièrement vide</translation>
    </message>
    <message>
        <source>The file %1 could not be opened</source>
        <translation>Le fichier %1 n&apos;a pas pu être ouvert</translation>
    </message>
    <message>
        <source>The Offset is not good</source>
        <translation>Le décalage est incorrect</translation>
    </message>
    <message>
        <source>No data was read from file %1</source>
        <translation>Aucune donnée n&apos;a été lue dans le fichier %1</translation>
    </message>
    <message>
        <source>The current FileTransfer instance cannot write the file %1</source>
        <translation>L&apos;instance FileTransfer courante ne peut pas écrire le fichier %1</translation>
    </message>
    <message>
        <source>The current FileTransfer instance cannot remove the file %1</source>
        <translation>L&apos;instance FileTransfer courante ne peut pas supprimer le fichier %1</translation>
    </message>
    <message>
        <source>The current FileTransfer instance cannot stream the file %1</source>
        <translation>L&apos;instance FileTransfer courante ne peut pas diffuser le fichier %1</translation>
    </message>
</context>
<context>
    <name>Korrin::HSetManagerI</name>
    <message>
        <source>%1: permission denied</source>
        <translation>%1 : permission refusée</translation>
    </message>
</context>
<context>
    <name>Korrin::HSetStorage</name>
    <message>
        <source>Failed to initialize Hierarchical sets from database.</source>
        <translation>Échec de l&apos;initialisation des ensembles hiérarchiques depuis la base de données.</translation>
    </message>
    <message>
        <source>Could not read any Hierarchical set from database.</source>
        <translation>Aucun ensemble hiérarchique n&apos;a pu être lu depuis la base de données.</translation>
    </message>
    <message>
        <source>Trying to insert invalid Hierarchical set with name &apos;%1&apos;</source>
        <translation>Tentative d&apos;insertion d&apos;un ensemble hiérarchique invalide nommé &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Duplicate Hierarchical set found for Id &apos;%1&apos;</source>
        <translation>Ensemble hiérarchique en double trouvé pour l&apos;identifiant &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Trying to insert Hierarchical set with name &apos;%1&apos; at rank &apos;%2&apos; which is already used.</source>
        <translation>Tentative d&apos;insertion de l&apos;ensemble hiérarchique nommé &apos;%1&apos; au rang &apos;%2&apos;, qui est déjà utilisé.</translation>
    </message>
    <message>
        <source>Trying to update unknow Hierarchical set with Id &apos;%1&apos;</source>
        <translation>Tentative de mise à jour d&apos;un ensemble hiérarchique inconnu d&apos;identifiant &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Could not decrease rank for Hierarchical set with Id &apos;%1&apos;</source>
        <translation>Impossible de diminuer le rang de l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Could not revert Hierarchical set rank decrease operation.</source>
        <translation>Impossible d&apos;annuler la diminution de rang de l&apos;ensemble hiérarchique.</translation>
    </message>
    <message>
        <source>Could not increase rank of first ranked Hierarchical set</source>
        <translation>Impossible d&apos;augmenter le rang de l&apos;ensemble hiérarchique classé premier</translation>
    </message>
    <message>
        <source>Could not increase rank for Hierarchical set with Id &apos;%1&apos;. Target rank &apos;%2&apos; is already used.</source>
        <translation>Impossible d&apos;augmenter le rang de l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos;. Le rang cible &apos;%2&apos; est déjà utilisé.</translation>
    </message>
    <message>
        <source>Could not increase rank for hierarchical set with Id &apos;%1&apos;</source>
        <translation>Impossible d&apos;augmenter le rang de l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Could not revert Hierarchical set rank increase operation</source>
        <translation>Impossible d&apos;annuler l&apos;augmentation de rang de l&apos;ensemble hiérarchique</translation>
    </message>
    <message>
        <source>Trying to add Hierarchical set with name &apos;%1&apos; at invalid rank &apos;%2&apos;.</source>
        <translation>Tentative d&apos;ajout de l&apos;ensemble hiérarchique nommé &apos;%1&apos; au rang invalide &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>Could not remove last Hierarchical set</source>
        <translation>Impossible de supprimer le dernier ensemble hiérarchique</translation>
    </message>
    <message>
        <source>Could not locate Hierarchical set with Id &apos;%1&apos;</source>
        <translation>Impossible de trouver l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Trying to set invalid rank to Hierarchical set with Id &apos;%1&apos;.</source>
        <translation>Tentative d&apos;attribution d&apos;un rang invalide à l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Could not move Hierarchical set with Id &apos;%1&apos; to rank &apos;%2&apos; which is already used.</source>
        <translation>Impossible de déplacer l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos; au rang &apos;%2&apos;, qui est déjà utilisé.</translation>
    </message>
    <message>
        <source>Could not revert Hierarchical set rank update operation.</source>
        <translation>Impossible d&apos;annuler la modification de rang de l&apos;ensemble hiérarchique.</translation>
    </message>
</context>
<context>
    <name>Korrin::KeychainCredentialStore</name>
    <message>
        <source>The desktop has no password store that can be used: passwords are not remembered.</source>
        <translation>Le bureau n&apos;a pas de trousseau de mots de passe utilisable : les mots de passe ne sont pas mémorisés.</translation>
    </message>
    <message>
        <source>The desktop&apos;s password store refused access: passwords are not remembered.</source>
        <translation>Le trousseau de mots de passe du bureau a refusé l&apos;accès : les mots de passe ne sont pas mémorisés.</translation>
    </message>
</context>
<context>
    <name>Korrin::MasterI</name>
    <message>
        <source>User manager is not defined. Unable to start</source>
        <translation>Le gestionnaire d&apos;utilisateurs n&apos;est pas défini. Impossible de démarrer</translation>
    </message>
    <message>
        <source>%1.Endpoints is not set: the router&apos;s login objects need an adapter of their own. Unable to start</source>
        <translation>%1.Endpoints n&apos;est pas défini : les objets de connexion du routeur ont besoin de leur propre adaptateur. Impossible de démarrer</translation>
    </message>
    <message>
        <source>loginSecret is not set, or is shorter than 16 letters, digits, &apos;-&apos;, &apos;_&apos; or &apos;.&apos;: the router reaches the login objects under it. Unable to start</source>
        <translation>loginSecret n&apos;est pas défini, ou compte moins de 16 lettres, chiffres, « - », « _ » ou « . » : le routeur atteint les objets de connexion sous ce secret. Impossible de démarrer</translation>
    </message>
    <message>
        <source>A node failed to authenticate with the following id: %1</source>
        <translation>Échec de l&apos;authentification d&apos;un nœud avec l&apos;identifiant suivant : %1</translation>
    </message>
    <message>
        <source>A node with key %1 is already connected</source>
        <translation>Un nœud de clé %1 est déjà connecté</translation>
    </message>
    <message>
        <source>New node : %1</source>
        <translation>Nouveau nœud : %1</translation>
    </message>
    <message>
        <source>Node %1 disconnected</source>
        <translation>Nœud %1 déconnecté</translation>
    </message>
    <message>
        <source>Exception caught while trying to remove node %1</source>
        <translation>Exception interceptée lors de la tentative de suppression du nœud %1</translation>
    </message>
</context>
<context>
    <name>Korrin::NodeI</name>
    <message>
        <source>Connection refused while connecting to the master</source>
        <translation>Connexion refusée lors de la connexion au maître</translation>
    </message>
    <message>
        <source>Connection failed while connecting to the master</source>
        <translation>Échec de la connexion au maître</translation>
    </message>
    <message>
        <source>Connection failed, DNS exception while connecting to the master</source>
        <translation>Échec de la connexion, erreur DNS lors de la connexion au maître</translation>
    </message>
    <message>
        <source>Unhandled error while connecting to the master</source>
        <translation>Erreur non gérée lors de la connexion au maître</translation>
    </message>
    <message>
        <source>Unable to add node to master</source>
        <translation>Impossible d&apos;ajouter le nœud au maître</translation>
    </message>
    <message>
        <source>Illegal operation. Node key can not be changed when connection to master is already established.</source>
        <translation>Opération interdite. La clé du nœud ne peut pas être modifiée lorsque la connexion au maître est déjà établie.</translation>
    </message>
    <message>
        <source>Illegal operation. Node short name can not be changed when connection to master is already established.</source>
        <translation>Opération interdite. Le nom court du nœud ne peut pas être modifié lorsque la connexion au maître est déjà établie.</translation>
    </message>
    <message>
        <source>Illegal operation. Node description can not be changed when connection to master is already established.</source>
        <translation>Opération interdite. La description du nœud ne peut pas être modifiée lorsque la connexion au maître est déjà établie.</translation>
    </message>
</context>
<context>
    <name>Korrin::NodePoller</name>
    <message>
        <source>connection time out</source>
        <translation>délai de connexion dépassé</translation>
    </message>
    <message>
        <source>NodePoller has caught an exception on node %1: %2</source>
        <translation>NodePoller a intercepté une exception sur le nœud %1 : %2</translation>
    </message>
</context>
<context>
    <name>Korrin::SessionHelper</name>
    <message>
        <source>Connection error: %1</source>
        <translation>Erreur de connexion : %1</translation>
    </message>
    <message>
        <source>Invalid server address: %1</source>
        <translation>Adresse de serveur invalide : %1</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Connexion refusée</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>Connection failed, DNS exception</source>
        <translation>Échec de la connexion, erreur DNS</translation>
    </message>
    <message>
        <source>Permission denied: %1</source>
        <translation>Permission refusée : %1</translation>
    </message>
    <message>
        <source>Cannot create session: %1</source>
        <translation>Impossible de créer la session : %1</translation>
    </message>
    <message>
        <source>Connection timeout</source>
        <translation>Délai de connexion dépassé</translation>
    </message>
    <message>
        <source>Secure connection refused: %1</source>
        <translation>Connexion sécurisée refusée : %1</translation>
    </message>
    <message>
        <source>Secure connection required: the configured router %1 has no TLS endpoint</source>
        <translation>Connexion sécurisée requise : le routeur configuré %1 n&apos;offre aucun point d&apos;accès TLS</translation>
    </message>
    <message>
        <source>Connection failed: the server closed the connection during the TLS handshake</source>
        <translation>Échec de la connexion : le serveur a fermé la connexion pendant la négociation TLS</translation>
    </message>
    <message>
        <source>Unknown connection error: %1</source>
        <translation>Erreur de connexion inconnue : %1</translation>
    </message>
</context>
<context>
    <name>Korrin::SessionManagerI</name>
    <message>
        <source>Trying to disconnect unknown user with Id &apos;%1&apos;.</source>
        <translation>Tentative de déconnexion d&apos;un utilisateur inconnu d&apos;identifiant &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>Korrin::SqlACLStorage</name>
    <message>
        <source>An error occured while trying to add Access Control List for key&apos;%1/%2&apos; into database.</source>
        <translation>Une erreur s&apos;est produite lors de l&apos;ajout de la liste de contrôle d&apos;accès de clé &apos;%1/%2&apos; dans la base de données.</translation>
    </message>
    <message>
        <source>An error occured while trying to update Access Control List for key&apos;%1/%2&apos; into database.</source>
        <translation>Une erreur s&apos;est produite lors de la mise à jour de la liste de contrôle d&apos;accès de clé &apos;%1/%2&apos; dans la base de données.</translation>
    </message>
    <message>
        <source>An error occured while trying to delete Access Control List for key &apos;%1/%2&apos; from database.</source>
        <translation>Une erreur s&apos;est produite lors de la suppression de la liste de contrôle d&apos;accès de clé &apos;%1/%2&apos; de la base de données.</translation>
    </message>
    <message>
        <source>An error occured while trying to delete Access Control List for subject %1 from database.</source>
        <translation>Une erreur s&apos;est produite lors de la suppression de la liste de contrôle d&apos;accès du sujet %1 de la base de données.</translation>
    </message>
</context>
<context>
    <name>Korrin::SqlDatabase</name>
    <message>
        <source>The database file does not exist: %1</source>
        <translation>Le fichier de base de données n&apos;existe pas : %1</translation>
    </message>
    <message>
        <source>Error opening database: %1</source>
        <translation>Erreur à l&apos;ouverture de la base de données : %1</translation>
    </message>
    <message>
        <source>Error %1 while preparing query %2</source>
        <translation>Erreur %1 lors de la préparation de la requête %2</translation>
    </message>
    <message>
        <source>Error %1 while executing query %2</source>
        <translation>Erreur %1 lors de l&apos;exécution de la requête %2</translation>
    </message>
</context>
<context>
    <name>Korrin::SqlHSetStorage</name>
    <message>
        <source>An error occured while trying to add Hierarchical set with name &apos;%1&apos; into database.</source>
        <translation>Une erreur s&apos;est produite lors de l&apos;ajout de l&apos;ensemble hiérarchique nommé &apos;%1&apos; dans la base de données.</translation>
    </message>
    <message>
        <source>An error occured while trying to update Hierarchical set with Id &apos;%1&apos; into database.</source>
        <translation>Une erreur s&apos;est produite lors de la mise à jour de l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos; dans la base de données.</translation>
    </message>
    <message>
        <source>An error occured while trying to delete Hierarchical set with Id &apos;%1&apos; from database.</source>
        <translation>Une erreur s&apos;est produite lors de la suppression de l&apos;ensemble hiérarchique d&apos;identifiant &apos;%1&apos; de la base de données.</translation>
    </message>
</context>
<context>
    <name>Korrin::SqlPermissionsStorage</name>
    <message>
        <source>Empty username or password in authentication database</source>
        <translation>Nom d&apos;utilisateur ou mot de passe vide dans la base d&apos;authentification</translation>
    </message>
    <message>
        <source>Duplicate username &quot;%1&quot; in authentication database</source>
        <translation>Nom d&apos;utilisateur &quot;%1&quot; en double dans la base d&apos;authentification</translation>
    </message>
    <message>
        <source>Empty username or API key in authentication database</source>
        <translation>Nom d&apos;utilisateur ou clé d&apos;API vide dans la base d&apos;authentification</translation>
    </message>
    <message>
        <source>Duplicate API key &quot;%1&quot; in authentication database</source>
        <translation>Clé d&apos;API &quot;%1&quot; en double dans la base d&apos;authentification</translation>
    </message>
    <message>
        <source>Invalid API key &quot;%1&quot;</source>
        <translation>Clé d&apos;API &quot;%1&quot; invalide</translation>
    </message>
    <message>
        <source>Unknown user &quot;%1&quot;</source>
        <translation>Utilisateur &quot;%1&quot; inconnu</translation>
    </message>
    <message>
        <source>Invalid password given for user &quot;%1&quot;</source>
        <translation>Mot de passe invalide fourni pour l&apos;utilisateur &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Could not upgrade the stored password of user %1</source>
        <translation>Impossible de mettre à niveau le mot de passe enregistré de l&apos;utilisateur %1</translation>
    </message>
</context>
<context>
    <name>Korrin::UserManagerI</name>
    <message>
        <source>addGroup: permission denied</source>
        <translation>addGroup : permission refusée</translation>
    </message>
    <message>
        <source>updateGroup: no group with id %1</source>
        <translation>updateGroup : aucun groupe d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>updateGroup: permission denied</source>
        <translation>updateGroup : permission refusée</translation>
    </message>
    <message>
        <source>deleteGroup: no group with id %1</source>
        <translation>deleteGroup : aucun groupe d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>deleteGroup: permission denied</source>
        <translation>deleteGroup : permission refusée</translation>
    </message>
    <message>
        <source>deleteGroup: the group is not empty</source>
        <translation>deleteGroup : le groupe n&apos;est pas vide</translation>
    </message>
    <message>
        <source>addUserToGroup: no group with id %1</source>
        <translation>addUserToGroup : aucun groupe d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>addUserToGroup: permission denied</source>
        <translation>addUserToGroup : permission refusée</translation>
    </message>
    <message>
        <source>addUserToGroup: no user with id %1</source>
        <translation>addUserToGroup : aucun utilisateur d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>removeUserFromGroup: no group with id %1</source>
        <translation>removeUserFromGroup : aucun groupe d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>removeUserFromGroup: permission denied</source>
        <translation>removeUserFromGroup : permission refusée</translation>
    </message>
    <message>
        <source>removeUserFromGroup: no user with id %1</source>
        <translation>removeUserFromGroup : aucun utilisateur d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>addApiKey: unable to find user with id %1</source>
        <translation>addApiKey : impossible de trouver l&apos;utilisateur d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>addApiKey: permission denied</source>
        <translation>addApiKey : permission refusée</translation>
    </message>
    <message>
        <source>getApiKey: no API key with id %1</source>
        <translation>getApiKey : aucune clé d&apos;API d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>updateApiKey: no API key %1</source>
        <translation>updateApiKey : aucune clé d&apos;API %1</translation>
    </message>
    <message>
        <source>updateApiKey: permission denied</source>
        <translation>updateApiKey : permission refusée</translation>
    </message>
    <message>
        <source>deleteApiKey: no API key with id %1</source>
        <translation>deleteApiKey : aucune clé d&apos;API d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>deleteApiKey: permission denied</source>
        <translation>deleteApiKey : permission refusée</translation>
    </message>
    <message>
        <source>addUser: permission denied</source>
        <translation>addUser : permission refusée</translation>
    </message>
    <message>
        <source>addUser: a user named %1 already exists</source>
        <translation>addUser : un utilisateur nommé %1 existe déjà</translation>
    </message>
    <message>
        <source>addUser: unable to add main group for user %1</source>
        <translation>addUser : impossible d&apos;ajouter le groupe principal de l&apos;utilisateur %1</translation>
    </message>
    <message>
        <source>Error while cloning user number %1 / %2</source>
        <translation>Erreur lors du clonage de l&apos;utilisateur numéro %1 / %2</translation>
    </message>
    <message>
        <source>updateUser: no user with id %1</source>
        <translation>updateUser : aucun utilisateur d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>updateUser: permission denied</source>
        <translation>updateUser : permission refusée</translation>
    </message>
    <message>
        <source>updateUser: trying to disable current user&apos;s account. Forbidden...</source>
        <translation>updateUser : tentative de désactivation du compte de l&apos;utilisateur courant. Interdit...</translation>
    </message>
    <message>
        <source>updateUser: trying to change the hierarchical set. Forbidden...</source>
        <translation>updateUser : tentative de modification de l&apos;ensemble hiérarchique. Interdit...</translation>
    </message>
    <message>
        <source>updateUser: a user named %1 already exists</source>
        <translation>updateUser : un utilisateur nommé %1 existe déjà</translation>
    </message>
    <message>
        <source>deleteUser: trying to delete current user&apos;s account. Forbidden...</source>
        <translation>deleteUser : tentative de suppression du compte de l&apos;utilisateur courant. Interdit...</translation>
    </message>
    <message>
        <source>deleteUser: no user with id %1</source>
        <translation>deleteUser : aucun utilisateur d&apos;identifiant %1</translation>
    </message>
    <message>
        <source>deleteUser: permission denied</source>
        <translation>deleteUser : permission refusée</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Unable to deserialize signal argument of type &apos;%1&apos;. Could not emit signal &apos;%2&apos;</source>
        <translation>Impossible de désérialiser l&apos;argument de signal de type &apos;%1&apos;. Le signal &apos;%2&apos; n&apos;a pas pu être émis</translation>
    </message>
    <message>
        <source>The translation file %1 can not be loaded</source>
        <translation>Le fichier de traduction %1 ne peut pas être chargé</translation>
    </message>
    <message>
        <source>Session %1 created for user %2</source>
        <translation>Session %1 créée pour l&apos;utilisateur %2</translation>
    </message>
    <message>
        <source>There is already a group with the name %1, you cannot create a user with the same name</source>
        <translation>Il existe déjà un groupe nommé %1, vous ne pouvez pas créer un utilisateur portant le même nom</translation>
    </message>
    <message>
        <source>Can&apos;t add a user with an empty password</source>
        <translation>Impossible d&apos;ajouter un utilisateur avec un mot de passe vide</translation>
    </message>
    <message>
        <source>Unable to change password for %1</source>
        <translation>Impossible de modifier le mot de passe de %1</translation>
    </message>
</context>
</TS>
