/*
 * Turns a QVariant tree into the C structures mpv reads. The constructor hands the root to fill,
 * which calls itself for list items and map values, writing each node in place and parking texts,
 * child arrays and list headers in the member deques the nodes point into.
 */
#include "mpv_node.h"

#include <QVariantList>
#include <QVariantMap>

MpvNode::MpvNode(const QVariant &value)
{
    fill(m_root, value);
}

char *MpvNode::keep(const QString &text)
{
    // The pointer is taken from the stored element, not from the temporary, so it stays valid as
    // long as m_texts does.
    m_texts.push_back(text.toUtf8());
    return m_texts.back().data();
}

void MpvNode::fill(mpv_node &node, const QVariant &value)
{
    if (!value.isValid()) {
        node.format = MPV_FORMAT_NONE;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value.toBool() ? 1 : 0;
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value.toLongLong();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        node.format = MPV_FORMAT_DOUBLE;
        node.u.double_ = value.toDouble();
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList items = value.toList();
        // Sized in full before recursing, because list.values will point at this storage. For
        // ["a", ["b"]] the outer array of 2 is added first, then the inner array of 1, while the
        // inner list header enters m_lists before the outer one.
        auto &children = m_nodeArrays.emplace_back(items.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            fill(children[size_t(i)], items[i]);
        auto &list = m_lists.emplace_back();
        list.num = int(items.size());
        list.values = children.data();
        list.keys = nullptr;
        node.format = MPV_FORMAT_NODE_ARRAY;
        node.u.list = &list;
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap entries = value.toMap();
        auto &children = m_nodeArrays.emplace_back(entries.size());
        auto &keys = m_keyArrays.emplace_back(entries.size());
        size_t i = 0;
        // One index runs through both arrays, so keys[i] names children[i].
        for (auto it = entries.cbegin(); it != entries.cend(); ++it, ++i) {
            keys[i] = keep(it.key());
            fill(children[i], it.value());
        }
        auto &list = m_lists.emplace_back();
        list.num = int(entries.size());
        list.values = children.data();
        list.keys = keys.data();
        node.format = MPV_FORMAT_NODE_MAP;
        node.u.list = &list;
        return;
    }
    default:
        node.format = MPV_FORMAT_STRING;
        node.u.string = keep(value.toString());
        return;
    }
}
