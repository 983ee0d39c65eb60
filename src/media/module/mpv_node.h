#pragma once

#include <QByteArray>
#include <QVariant>

#include <mpv/client.h>

#include <deque>
#include <vector>

// An mpv_node built from a QVariant (text, truth value, whole and real
// numbers, lists and string-keyed maps). The node and everything it points to
// belong to this object and are freed with it; mpv only reads the node during
// the call it is passed to. Lists go over as arrays, so text with commas in it
// (header values) is never split the way a comma-separated option string is.
class MpvNode
{
public:
    explicit MpvNode(const QVariant &value);
    MpvNode(const MpvNode &) = delete;
    MpvNode &operator=(const MpvNode &) = delete;

    mpv_node *get() { return &m_root; }

private:
    void fill(mpv_node &node, const QVariant &value);
    char *keep(const QString &text);

    mpv_node m_root {};
    // deque: growing it never moves what earlier nodes point to.
    std::deque<QByteArray> m_texts;
    std::deque<std::vector<mpv_node>> m_nodeArrays;
    std::deque<std::vector<char *>> m_keyArrays;
    std::deque<mpv_node_list> m_lists;
};
