// Ice stream support for the Qt types that our Slice modules map to.
//
// Every Slice module of the project maps its strings to QString (carried as
// a sequence of 16-bit units), its sequences to QList/QStringList, its byte
// sequences to QByteArray and its dictionaries to QMap or QHash. Ice cannot
// stream those types on its own: the specialisations below route the
// generated marshalling code to readers and writers that give the exact
// wire form, for Ice::OutputStream and Ice::InputStream alike.
//
// Readers check every announced size against the bytes left in the message
// before anything is reserved, so a forged size raises
// Ice::UnmarshalOutOfBoundsException instead of a huge allocation.
#ifndef QTICE_QTSTREAMHELPERS_H
#define QTICE_QTSTREAMHELPERS_H

#include <Ice/ProxyF.h>
#include <Ice/ObjectF.h>
#include <Ice/ValueF.h>
#include <Ice/Exception.h>
#include <Ice/LocalException.h>
#include <Ice/StreamHelpers.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace Ice
{

namespace QtStreamDetail
{

// Reads a sequence or dictionary size and checks that the bytes left in the
// stream can hold that many elements of at least minSize bytes each. The
// product is computed in 64 bits: Ice's own check multiplies in 32 bits and
// lets a count such as 2147483647 through for 8-byte elements.
template<class S>
inline Int readCheckedSize(S* stream, int minSize)
{
    const Int n = stream->readSize();
    const Long left = static_cast<Long>(stream->b.end() - stream->i);
    if(static_cast<Long>(n) * minSize > left)
    {
        throw UnmarshalOutOfBoundsException(__FILE__, __LINE__);
    }
    return n;
}

} // namespace QtStreamDetail

// ---------------------------------------------------------------- QString
// Size = number of UTF-16 code units, then each unit as 2 little-endian
// bytes; no terminator, no byte-order mark, no conversion.

template<>
struct StreamableTraits<QString>
{
    static const StreamHelperCategory helper = StreamHelperCategorySequence;
    static const int minWireSize = 1;
    static const bool fixedLength = false;
};

template<>
struct StreamHelper<QString, StreamHelperCategorySequence>
{
    template<class S>
    static inline void write(S* stream, const QString& v)
    {
        const int n = v.size();
        stream->writeSize(n);
        if(n == 0)
        {
            return;
        }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        stream->writeBlob(reinterpret_cast<const Byte*>(v.utf16()), static_cast<size_t>(n) * 2);
#else
        QByteArray le(n * 2, Qt::Uninitialized);
        qToLittleEndian<quint16>(v.utf16(), n, le.data());
        stream->writeBlob(reinterpret_cast<const Byte*>(le.constData()), le.size());
#endif
    }

    template<class S>
    static inline void read(S* stream, QString& v)
    {
        const Int n = QtStreamDetail::readCheckedSize(stream, 2);
        if(n == 0)
        {
            v = QString(QLatin1String("")); // empty, never null
            return;
        }
        const Byte* data = 0;
        stream->readBlob(data, static_cast<size_t>(n) * 2);
        QString s(n, Qt::Uninitialized);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        std::memcpy(s.data(), data, static_cast<size_t>(n) * 2);
#else
        qFromLittleEndian<quint16>(data, n, s.data());
#endif
        v.swap(s);
    }
};

// ------------------------------------------------------------- QByteArray

template<>
struct StreamableTraits<QByteArray>
{
    static const StreamHelperCategory helper = StreamHelperCategorySequence;
    static const int minWireSize = 1;
    static const bool fixedLength = false;
};

template<>
struct StreamHelper<QByteArray, StreamHelperCategorySequence>
{
    template<class S>
    static inline void write(S* stream, const QByteArray& v)
    {
        stream->writeSize(v.size());
        if(!v.isEmpty())
        {
            stream->writeBlob(reinterpret_cast<const Byte*>(v.constData()), static_cast<size_t>(v.size()));
        }
    }

    template<class S>
    static inline void read(S* stream, QByteArray& v)
    {
        const Int n = QtStreamDetail::readCheckedSize(stream, 1);
        if(n == 0)
        {
            v = QByteArray("");
            return;
        }
        const Byte* data = 0;
        stream->readBlob(data, static_cast<size_t>(n));
        v = QByteArray(reinterpret_cast<const char*>(data), n);
    }
};

// ---------------------------------------------------------------- QList<T>
// Elements are read into a default-constructed T that is already in the
// list, so a class handle is patched where it is stored (QList keeps its
// elements at stable addresses once capacity is reserved).

namespace QtStreamDetail
{

template<class S, class L>
inline void writeList(S* stream, const L& v)
{
    stream->writeSize(v.size());
    for(typename L::const_iterator p = v.constBegin(); p != v.constEnd(); ++p)
    {
        stream->write(*p);
    }
}

template<class S, class L>
inline void readList(S* stream, L& v)
{
    typedef typename L::value_type T;
    const Int n = readCheckedSize(stream, StreamableTraits<T>::minWireSize);
    v.reserve(v.size() + n);
    for(Int i = 0; i < n; ++i)
    {
        v.append(T());
        stream->read(v.last());
    }
}

template<class S, class M>
inline void writeMap(S* stream, const M& v)
{
    stream->writeSize(v.size());
    for(typename M::const_iterator p = v.constBegin(); p != v.constEnd(); ++p)
    {
        stream->write(p.key());
        stream->write(p.value());
    }
}

// The key is read first, then its value is read in place in the container:
// a repeated key keeps the value read last.
template<class S, class M>
inline void readMap(S* stream, M& v)
{
    typedef typename M::key_type K;
    typedef typename M::mapped_type V;
    const Int n = readCheckedSize(stream, StreamableTraits<K>::minWireSize + StreamableTraits<V>::minWireSize);
    for(Int i = 0; i < n; ++i)
    {
        K key;
        stream->read(key);
        typename M::iterator it = v.insert(key, V());
        stream->read(it.value());
    }
}

} // namespace QtStreamDetail

template<typename T>
struct StreamableTraits< QList<T> >
{
    static const StreamHelperCategory helper = StreamHelperCategorySequence;
    static const int minWireSize = 1;
    static const bool fixedLength = false;
};

template<typename T>
struct StreamHelper<QList<T>, StreamHelperCategorySequence>
{
    template<class S>
    static inline void write(S* stream, const QList<T>& v)
    {
        QtStreamDetail::writeList(stream, v);
    }

    template<class S>
    static inline void read(S* stream, QList<T>& v)
    {
        QtStreamDetail::readList(stream, v);
    }
};

template<>
struct StreamableTraits<QStringList>
{
    static const StreamHelperCategory helper = StreamHelperCategorySequence;
    static const int minWireSize = 1;
    static const bool fixedLength = false;
};

template<>
struct StreamHelper<QStringList, StreamHelperCategorySequence>
{
    template<class S>
    static inline void write(S* stream, const QStringList& v)
    {
        QtStreamDetail::writeList(stream, v);
    }

    template<class S>
    static inline void read(S* stream, QStringList& v)
    {
        QtStreamDetail::readList(stream, v);
    }
};

// ------------------------------------------------------ QMap and QHash

template<typename K, typename V>
struct StreamableTraits< QMap<K, V> >
{
    static const StreamHelperCategory helper = StreamHelperCategoryDictionary;
    static const int minWireSize = 1;
    static const bool fixedLength = false;
};

template<typename K, typename V>
struct StreamHelper<QMap<K, V>, StreamHelperCategoryDictionary>
{
    template<class S>
    static inline void write(S* stream, const QMap<K, V>& v)
    {
        QtStreamDetail::writeMap(stream, v);
    }

    template<class S>
    static inline void read(S* stream, QMap<K, V>& v)
    {
        QtStreamDetail::readMap(stream, v);
    }
};

template<typename K, typename V>
struct StreamableTraits< QHash<K, V> >
{
    static const StreamHelperCategory helper = StreamHelperCategoryDictionary;
    static const int minWireSize = 1;
    static const bool fixedLength = false;
};

template<typename K, typename V>
struct StreamHelper<QHash<K, V>, StreamHelperCategoryDictionary>
{
    template<class S>
    static inline void write(S* stream, const QHash<K, V>& v)
    {
        QtStreamDetail::writeMap(stream, v);
    }

    template<class S>
    static inline void read(S* stream, QHash<K, V>& v)
    {
        QtStreamDetail::readMap(stream, v);
    }
};

} // namespace Ice

#endif
