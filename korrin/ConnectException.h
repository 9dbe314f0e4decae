// A login failure that concerns the connection or the credentials, with
// one readable, already translated text. It travels through a QFuture from
// the login worker to the waiting thread.
#ifndef KORRIN_CONNECTEXCEPTION_H
#define KORRIN_CONNECTEXCEPTION_H

#include <QException>
#include <QString>

namespace Korrin
{

class ConnectException : public QException
{
public:
    explicit ConnectException(const QString& message);
    ~ConnectException() override;

    void raise() const override;
    ConnectException* clone() const override;

    QString message() const;

private:
    QString _message;
};

} // namespace Korrin

#endif
