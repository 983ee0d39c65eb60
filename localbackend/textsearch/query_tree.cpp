/*
 * Builds text-search query trees, strips their stop words and tests them against a document's
 * lexeme positions. withoutStopWords removes Stop nodes and widens the phrase distances around
 * them, so that the remaining words keep their spacing. matches runs evaluate, which needs only
 * true or false for And, Or and Not, and hands a Phrase to phraseMatch, which works with position
 * lists. Cleaning and both kinds of matching go down the left side in a loop and recurse into
 * right operands.
 */
#include "textsearch/query_tree.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace localbackend::textsearch {

using Kind = QueryNode::Kind;

std::unique_ptr<QueryNode> QueryNode::term(const QString &lexeme, bool prefix, int weights)
{
    auto n = std::make_unique<QueryNode>();
    n->lexeme = lexeme;
    n->prefix = prefix;
    n->weights = weights;
    return n;
}

std::unique_ptr<QueryNode> QueryNode::stop()
{
    auto n = std::make_unique<QueryNode>();
    n->kind = Kind::Stop;
    return n;
}

std::unique_ptr<QueryNode> QueryNode::negation(std::unique_ptr<QueryNode> operand)
{
    auto n = std::make_unique<QueryNode>();
    n->kind = Kind::Not;
    n->depth = operand->depth + 1;
    n->left = std::move(operand);
    return n;
}

std::unique_ptr<QueryNode> QueryNode::binary(Kind kind, std::unique_ptr<QueryNode> left,
                                             std::unique_ptr<QueryNode> right, int distance)
{
    auto n = std::make_unique<QueryNode>();
    n->kind = kind;
    n->distance = distance;
    // The left side adds no level, matching the walks that loop down it. With leaves of depth d,
    // (a & b) & c has depth d + 1, but a & (b & c) has d + 2.
    n->depth = std::max(left->depth, right->depth + 1);
    n->left = std::move(left);
    n->right = std::move(right);
    return n;
}

namespace {

bool isBinary(Kind kind)
{
    return kind == Kind::And || kind == Kind::Or || kind == Kind::Phrase;
}

// Long chains ("a & b & c ...", long phrases) nest to the left; walking that
// side in a loop keeps the recursion as deep as the parentheses only.
template <typename Node>
std::vector<Node *> leftSpine(Node *&node, bool (*follow)(Kind))
{
    // Leaves node at the first one not followed. The spine runs from the outermost operator
    // inwards, so callers go through it in reverse.
    std::vector<Node *> spine;
    while (follow(node->kind)) {
        spine.push_back(node);
        node = node->left.get();
    }
    return spine;
}

// ---- stop-word removal ----

struct Cleaned {
    std::unique_ptr<QueryNode> node;
    int leftAdd = 0, rightAdd = 0;   // distance owed to the neighbours on either side
};

Cleaned clean(std::unique_ptr<QueryNode> node);

// Rejoins an operator with its cleaned operands. A stop word in a phrase leaves its distance to a
// neighbour: in (a <1> stop) <1> b the inner step returns a with rightAdd 0 + 1 + 0 = 1, and the
// outer one makes the distance 1 + 1 + 0 = 2, giving a <2> b.
Cleaned combine(std::unique_ptr<QueryNode> op, Cleaned l, Cleaned r)
{
    const bool phrase = op->kind == Kind::Phrase;
    const int own = phrase ? op->distance : 0;
    Cleaned out;
    if (!l.node && !r.node) {
        // With both sides gone, the whole span is reported on either side, since the neighbour may
        // be on the left or the right; stop <1> stop gives 1. And and Or have no distance of their
        // own and pass on the larger one.
        out.leftAdd = out.rightAdd = phrase ? l.leftAdd + own + r.rightAdd : std::max(l.leftAdd, r.rightAdd);
        return out;
    }
    if (!l.node) {
        out.leftAdd = phrase ? l.leftAdd + own + r.leftAdd : r.leftAdd;
        out.rightAdd = r.rightAdd;
        out.node = std::move(r.node);
        return out;
    }
    if (!r.node) {
        out.leftAdd = l.leftAdd;
        out.rightAdd = phrase ? l.rightAdd + own + r.rightAdd : l.rightAdd;
        out.node = std::move(l.node);
        return out;
    }
    // Distances between the operands are used up here; the outer ones go on to the enclosing
    // operator. For And and Or they stay 0.
    if (phrase) {
        op->distance += l.rightAdd + r.leftAdd;
        out.leftAdd = l.leftAdd;
        out.rightAdd = r.rightAdd;
    }
    op->left = std::move(l.node);
    op->right = std::move(r.node);
    out.node = std::move(op);
    return out;
}

Cleaned cleanLeaf(std::unique_ptr<QueryNode> node)
{
    if (node->kind == Kind::Stop)
        return {};
    if (node->kind == Kind::Not) {
        // A negation of nothing is dropped as well, and its operand's distances pass through
        // unchanged.
        Cleaned operand = clean(std::move(node->left));
        if (operand.node) {
            node->left = std::move(operand.node);
            operand.node = std::move(node);
        }
        return operand;
    }
    return {std::move(node)};
}

Cleaned clean(std::unique_ptr<QueryNode> node)
{
    std::vector<std::unique_ptr<QueryNode>> spine;
    while (isBinary(node->kind)) {
        std::unique_ptr<QueryNode> left = std::move(node->left);
        spine.push_back(std::move(node));
        node = std::move(left);
    }
    Cleaned result = cleanLeaf(std::move(node));
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
        Cleaned right = clean(std::move((*it)->right));
        result = combine(std::move(*it), std::move(result), std::move(right));
    }
    return result;
}

// ---- evaluation ----

constexpr int kWeightD = 1;   // documents made from text carry no weights

QList<int> termPositions(const QueryNode &term, const DocumentPositions &document)
{
    // Weights of 0 mean no restriction. Otherwise the mask must include kWeightD: 6 matches
    // nothing, 3 goes on.
    if (term.weights && !(term.weights & kWeightD))
        return {};
    if (!term.prefix)
        return document.value(term.lexeme);
    QList<int> all;
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key().startsWith(term.lexeme))
            all += it.value();
    // mergePositions needs ascending lists, and several lexemes can share the prefix.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// Where a phrase operand matches: the positions its match ends at, how many
// positions it spans beyond one, and whether the positions are the ones it
// excludes (a negation) rather than the ones it matches.
struct PhraseMatch {
    bool found = false;
    QList<int> positions;
    int width = 0;
    bool negated = false;
};

enum Keep { Both = 1, LeftOnly = 2, RightOnly = 4 };

// Walks two ascending lists in step, each side shifted by its offset. With l = 1, 4 shifted by 1
// and r = 2, 7, Both keeps 2. A finished list counts as INT_MAX, so what is left of the other is
// one-sided, and the loop stops early when keep has no use for it.
QList<int> mergePositions(const QList<int> &l, const QList<int> &r, int keep, int leftOffset, int rightOffset)
{
    QList<int> out;
    qsizetype li = 0, ri = 0;
    while (li < l.size() || ri < r.size()) {
        if (li >= l.size() && !(keep & RightOnly))
            break;
        if (ri >= r.size() && !(keep & LeftOnly))
            break;
        const int lp = li < l.size() ? l[li] + leftOffset : INT_MAX;
        const int rp = ri < r.size() ? r[ri] + rightOffset : INT_MAX;
        if (lp < rp) {
            if (keep & LeftOnly)
                out << lp;
            ++li;
        } else if (lp == rp) {
            if (keep & Both)
                out << rp;
            ++li;
            ++ri;
        } else {
            if (keep & RightOnly)
                out << rp;
            ++ri;
        }
    }
    return out;
}

PhraseMatch phraseMatch(const QueryNode &node, const DocumentPositions &document);

PhraseMatch combinePhrase(const QueryNode &op, PhraseMatch l, PhraseMatch r)
{
    PhraseMatch out;
    int leftOffset = 0, rightOffset = 0;
    if (op.kind == Kind::Or) {
        if (!l.found && !r.found)
            return out;
        if (!l.found)
            l = {};
        if (!r.found)
            r = {};
    } else if (!l.found || !r.found) {
        return out;
    }
    if (op.kind == Kind::Phrase) {
        // Moves the left end to where the right match must end. For a <1> b with a at 3, that is 3
        // + 1 + 0 = 4, so b has to be at 4; the match ends at 4 with width 1.
        leftOffset = op.distance + r.width;
        out.width = op.distance + l.width + r.width;
    } else {
        // Moves the narrower operand's end so that both have the same width and keep their starts:
        // end 5, width 0 becomes end 7, width 2.
        out.width = std::max(l.width, r.width);
        leftOffset = out.width - l.width;
        rightOffset = out.width - r.width;
    }
    int keep = Both;
    if (op.kind == Kind::Or) {
        out.negated = l.negated || r.negated;
        // For !a | b the result excludes positions in a but not in b, hence LeftOnly; for !a | !b
        // only those in both are excluded.
        keep = l.negated && r.negated ? Both : l.negated ? LeftOnly : r.negated ? RightOnly : Both | LeftOnly | RightOnly;
    } else {
        out.negated = l.negated && r.negated;
        // !a & b keeps b's positions that a lacks, hence RightOnly; !a & !b excludes the positions
        // of either. A phrase follows the same rule on the shifted positions.
        keep = out.negated ? Both | LeftOnly | RightOnly : l.negated ? RightOnly : r.negated ? LeftOnly : Both;
    }
    out.positions = mergePositions(l.positions, r.positions, keep, leftOffset, rightOffset);
    // A negated match is found whatever its list holds; an empty one excludes nothing.
    out.found = out.negated || !out.positions.isEmpty();
    return out;
}

PhraseMatch phraseLeaf(const QueryNode &node, const DocumentPositions &document)
{
    PhraseMatch out;
    if (node.kind == Kind::Term) {
        out.positions = termPositions(node, document);
        out.found = !out.positions.isEmpty();
    } else if (node.kind == Kind::Not) {
        out = phraseMatch(*node.left, document);
        if (!out.found) {
            out = {true, {}, out.width, true};   // nowhere becomes everywhere
        } else if (!out.positions.isEmpty()) {
            // The list stays and only its meaning flips between matched and excluded positions.
            out.negated = !out.negated;
        } else {
            out = {};   // everywhere becomes nowhere
        }
    }
    return out;
}

PhraseMatch phraseMatch(const QueryNode &node, const DocumentPositions &document)
{
    const QueryNode *leaf = &node;
    const std::vector<const QueryNode *> spine = leftSpine(leaf, isBinary);
    PhraseMatch result = phraseLeaf(*leaf, document);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        result = combinePhrase(**it, std::move(result), phraseMatch(*(*it)->right, document));
    return result;
}

bool isBoolean(Kind kind)
{
    return kind == Kind::And || kind == Kind::Or;
}

bool evaluate(const QueryNode &node, const DocumentPositions &document)
{
    const QueryNode *leaf = &node;
    // Stops at a Phrase, unlike phraseMatch, as its operands need positions and not just true or
    // false.
    const std::vector<const QueryNode *> spine = leftSpine(leaf, isBoolean);
    bool result = false;
    switch (leaf->kind) {
    case Kind::Term: result = !termPositions(*leaf, document).isEmpty(); break;
    case Kind::Not: result = !evaluate(*leaf->left, document); break;
    case Kind::Phrase: result = phraseMatch(*leaf, document).found; break;
    // A Stop node left in the tree counts as false, so stop words have to be removed beforehand.
    default: break;
    }
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
        if ((*it)->kind == Kind::And)
            result = result && evaluate(*(*it)->right, document);
        else
            result = result || evaluate(*(*it)->right, document);
    }
    return result;
}

} // namespace

std::unique_ptr<QueryNode> withoutStopWords(std::unique_ptr<QueryNode> root)
{
    // Null when the query was null or held nothing but stop words; callers must check before
    // passing the result to matches, which takes a reference.
    return root ? clean(std::move(root)).node : nullptr;
}

bool matches(const QueryNode &root, const DocumentPositions &document)
{
    return evaluate(root, document);
}

} // namespace localbackend::textsearch
