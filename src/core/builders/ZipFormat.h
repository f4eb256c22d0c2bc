#pragma once

#include <QtGlobal>

// The records and fields of the zip format that the package reader and writer share.
namespace ZipFormat {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 DirectoryHeaderSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 Zip64EndSignature = 0x06064b50;
constexpr quint32 Zip64LocatorSignature = 0x07064b50;
constexpr quint64 LocalHeaderSize = 30;
constexpr quint64 DirectoryHeaderSize = 46;
constexpr quint64 EndSize = 22;
constexpr quint64 Zip64EndSize = 56;
constexpr quint64 Zip64LocatorSize = 20;
constexpr quint16 Zip64ExtraId = 0x0001;
constexpr quint16 Utf8NameFlag = 0x0800;
constexpr quint16 StoredMethod = 0;
constexpr quint16 DeflatedMethod = 8;

} // namespace ZipFormat
