/*
 * Turns road segments into one-way lanes and junctions by way of a graph that lives only while
 * Build runs. Cut splits the roads into edges between shared nodes, DropStubs switches off short
 * dead ends, Ways chains the remaining edges into runs, and Sample lays waypoints along each run
 * once per direction. Node degrees decide where runs end, how far lanes stay back and which
 * junctions appear, so stubs must go before degrees are read. Lanes are linked last, once they all
 * have numbers.
 */
#include "content/map/LaneNetwork.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace smk::LaneNetwork {

namespace {

struct Edge {
    int a = 0, b = 0;
    float width = 0.f;
    // Edges are switched off and not erased, so edge indices stay valid.
    bool alive = true;
};

struct Graph {
    std::vector<Vector3> nodes;
    std::vector<float> nodeWidth;  // widest road at the node
    std::vector<Edge> edges;

    // Returns the first node within 1 m on the ground plane, or adds one. Height is ignored: a
    // merged node keeps the height of the point that made it.
    int Node(const Vector3& p, float width) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const float dx = nodes[i].x - p.x, dz = nodes[i].z - p.z;
            if (dx * dx + dz * dz < kMergeDistance * kMergeDistance) {
                nodeWidth[i] = std::max(nodeWidth[i], width);
                return static_cast<int>(i);
            }
        }
        nodes.push_back(p);
        nodeWidth.push_back(width);
        return static_cast<int>(nodes.size()) - 1;
    }
    std::vector<int> EdgesAt(int n) const {
        std::vector<int> out;
        for (size_t e = 0; e < edges.size(); ++e)
            if (edges[e].alive && (edges[e].a == n || edges[e].b == n)) out.push_back(static_cast<int>(e));
        return out;
    }
    int Other(int e, int n) const { return edges[static_cast<size_t>(e)].a == n ? edges[static_cast<size_t>(e)].b : edges[static_cast<size_t>(e)].a; }
    float Length(int e) const {
        const Edge& x = edges[static_cast<size_t>(e)];
        return Vector3::Distance(nodes[static_cast<size_t>(x.a)], nodes[static_cast<size_t>(x.b)]);
    }
};

float Cross2(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

// Where along road `r` (0..1) the other road `o` crosses or touches it.
void SplitsOf(const RoadSegment& r, const RoadSegment& o, std::vector<float>& ts) {
    const float rx = r.to.x - r.from.x, rz = r.to.z - r.from.z;
    const float len2 = rx * rx + rz * rz;
    if (len2 <= 0.f) return;
    for (const Vector3& p : {o.from, o.to}) {  // an end of the other road on this one
        // Projects the end onto this road and keeps it if the gap is under 1 m. This also cuts
        // overlapping parallel roads, which the crossing formula below cannot do.
        const float t = ((p.x - r.from.x) * rx + (p.z - r.from.z) * rz) / len2;
        if (t < 0.f || t > 1.f) continue;
        const float cx = r.from.x + rx * t - p.x, cz = r.from.z + rz * t - p.z;
        if (cx * cx + cz * cz < kTouchDistance * kTouchDistance) ts.push_back(t);
    }
    const float ox = o.to.x - o.from.x, oz = o.to.z - o.from.z;
    const float den = Cross2(rx, rz, ox, oz);
    if (std::fabs(den) < 1e-6f) return;  // parallel
    const float qx = o.from.x - r.from.x, qz = o.from.z - r.from.z;
    // Solves r.from + t * r = o.from + u * o. A road from (0, 0) to (100, 0) crossed by one from
    // (50, -50) to (50, 50) gives den = 10000 and t = u = 0.5. The bounds are strict because the
    // loop above covers the ends.
    const float t = Cross2(qx, qz, ox, oz) / den, u = Cross2(qx, qz, rx, rz) / den;
    if (t > 0.f && t < 1.f && u > 0.f && u < 1.f) ts.push_back(t);
}

Graph Cut(const std::vector<RoadSegment>& roads) {
    Graph g;
    // Node pairs already joined, smaller index first, so overlapping roads yield one edge, with
    // the width of the road handled first.
    std::set<std::pair<int, int>> seen;
    for (size_t i = 0; i < roads.size(); ++i) {
        const RoadSegment& r = roads[i];
        std::vector<float> ts{0.f, 1.f};
        for (size_t j = 0; j < roads.size(); ++j)
            if (j != i) SplitsOf(r, roads[j], ts);
        std::sort(ts.begin(), ts.end());
        int prev = -1;
        for (float t : ts) {
            const int n = g.Node(Vector3::LerpUnclamped(r.from, r.to, t), r.width);
            // Cut points that merge into one node give n == prev, so no edge joins a node to
            // itself.
            if (prev >= 0 && n != prev && seen.insert({std::min(prev, n), std::max(prev, n)}).second)
                g.edges.push_back({prev, n, r.width});
            prev = n;
        }
    }
    return g;
}

// Short dead-end stubs (a street's end past the last crossing) carry no traffic.
void DropStubs(Graph& g) {
    // Repeats until a pass removes nothing, since dropping the outer piece of a dead end can
    // expose the next: two 15 m pieces past a crossing both go.
    for (bool again = true; again;) {
        again = false;
        for (size_t e = 0; e < g.edges.size(); ++e) {
            Edge& x = g.edges[e];
            if (!x.alive || g.Length(static_cast<int>(e)) >= kMinStubLength) continue;
            if (g.EdgesAt(x.a).size() == 1 || g.EdgesAt(x.b).size() == 1) {
                x.alive = false;
                again = true;
            }
        }
    }
}

// A run of road from one junction or dead end to the next: its nodes and the widths between.
struct Way {
    // One more node than widths: widths[i] belongs to the piece from nodes[i] to nodes[i + 1].
    std::vector<int> nodes;
    std::vector<float> widths;
};

// Starts at nodes whose degree is not 2, because a walk begun midway would split a run in two.
std::vector<Way> Ways(const Graph& g) {
    std::vector<Way> ways;
    std::vector<bool> used(g.edges.size(), false);
    auto walk = [&](int start, int e) {
        Way w{{start}, {}};
        int n = start;
        while (true) {
            used[static_cast<size_t>(e)] = true;
            w.widths.push_back(g.edges[static_cast<size_t>(e)].width);
            n = g.Other(e, n);
            w.nodes.push_back(n);
            const std::vector<int> at = g.EdgesAt(n);
            // A junction, a dead end or the return to the start closes the run; the start test
            // ends a loop whose nodes all have degree 2.
            if (at.size() != 2 || n == start) break;
            e = at[0] == e ? at[1] : at[0];
            if (used[static_cast<size_t>(e)]) break;
        }
        ways.push_back(std::move(w));
    };
    for (size_t n = 0; n < g.nodes.size(); ++n) {
        const std::vector<int> at = g.EdgesAt(static_cast<int>(n));
        if (at.size() == 2) continue;
        for (int e : at)
            if (!used[static_cast<size_t>(e)]) walk(static_cast<int>(n), e);
    }
    for (size_t e = 0; e < g.edges.size(); ++e)  // loops without a junction
        if (g.edges[e].alive && !used[e]) walk(g.edges[e].a, static_cast<int>(e));
    return ways;
}

// How far from node `n` a lane through it starts or ends.
float Setback(const Graph& g, int n) {
    // Degree 2 is met here only where a loop without a junction closes, so its lanes get no gap. A
    // junction whose widest road is 12 m gives 6 + 2 = 8 m.
    const size_t degree = g.EdgesAt(n).size();
    if (degree == 1) return kDeadEndSetback;
    if (degree == 2) return 0.f;
    return g.nodeWidth[static_cast<size_t>(n)] / 2.f + kJunctionClearance;
}

// Waypoints along the polyline `pts` (with the road width of each piece), offset to its right,
// from `start` m after its first point to `end` m before its last.
std::vector<Vector3> Sample(const std::vector<Vector3>& pts, const std::vector<float>& widths, float start, float end) {
    std::vector<float> at{0.f};
    for (size_t i = 1; i < pts.size(); ++i) at.push_back(at.back() + Vector3::Distance(pts[i - 1], pts[i]));
    const float total = at.back();
    float from = start, to = total - end;
    // If the setbacks leave under 6 m, or overlap, the middle third is used: a 20 m run with 8 m
    // off both ends gives 6.67 to 13.33 m.
    if (to - from < kWaypointSpacing / 2.f) {
        from = total / 3.f;
        to = 2.f * total / 3.f;
    }
    // At least two points, so count - 1 is never zero. From 8 to 96 m, 88 / 12 rounds up to 8
    // gaps: 9 waypoints, 11 m apart.
    const int count = std::max(2, static_cast<int>(std::ceil((to - from) / kWaypointSpacing)) + 1);
    std::vector<Vector3> out;
    size_t piece = 1;
    for (int k = 0; k < count; ++k) {
        const float s = from + (to - from) * static_cast<float>(k) / static_cast<float>(count - 1);
        while (piece + 1 < pts.size() && at[piece] < s) ++piece;
        const Vector3 a = pts[piece - 1], b = pts[piece];
        const float len = at[piece] - at[piece - 1];
        const Vector3 p = Vector3::LerpUnclamped(a, b, len > 0.f ? (s - at[piece - 1]) / len : 0.f);
        Vector3 dir = b - a;
        dir.y = 0.f;
        dir = dir.Normalized();
        // Heading +z gives +x as right. On a 12 m road the point lands 3 m that way; the other
        // lane's reversed polyline puts it on the opposite side.
        const Vector3 right{dir.z, 0.f, -dir.x};
        out.push_back(p + right * (widths[piece - 1] * kLaneShare));
    }
    return out;
}

}  // namespace

void Build(MapData& map) {
    map.lanes.clear();
    map.junctions.clear();
    Graph g = Cut(map.roads);
    DropStubs(g);
    const std::vector<Way> ways = Ways(g);
    // Lane 2w runs along way w, lane 2w + 1 back against it.
    std::multimap<int, int> leaving;  // node -> lanes starting there
    // The node where each lane ends, by lane number, so it must grow in step with map.lanes.
    std::vector<int> endNode;
    for (const Way& w : ways) {
        std::vector<Vector3> pts;
        for (int n : w.nodes) pts.push_back(g.nodes[static_cast<size_t>(n)]);
        const float s0 = Setback(g, w.nodes.front()), s1 = Setback(g, w.nodes.back());
        std::vector<Vector3> back(pts.rbegin(), pts.rend());
        std::vector<float> backWidths(w.widths.rbegin(), w.widths.rend());
        const int id = static_cast<int>(map.lanes.size());
        map.lanes.push_back({Sample(pts, w.widths, s0, s1), {}});
        map.lanes.push_back({Sample(back, backWidths, s1, s0), {}});
        leaving.insert({w.nodes.front(), id});
        leaving.insert({w.nodes.back(), id + 1});
        endNode.push_back(w.nodes.back());
        endNode.push_back(w.nodes.front());
    }
    for (size_t l = 0; l < map.lanes.size(); ++l) {
        // Flipping the lowest bit swaps the two lanes of a way: 4 gives 5 and 5 gives 4.
        const int reverse = static_cast<int>(l ^ 1u);
        // The lane of a run that returns to its own start finds itself here and links to itself.
        auto [first, last] = leaving.equal_range(endNode[l]);
        for (auto it = first; it != last; ++it)
            if (it->second != reverse) map.lanes[l].next.push_back(it->second);
        if (map.lanes[l].next.empty()) map.lanes[l].next.push_back(reverse);
        std::sort(map.lanes[l].next.begin(), map.lanes[l].next.end());
    }
    for (size_t n = 0; n < g.nodes.size(); ++n) {
        const size_t degree = g.EdgesAt(static_cast<int>(n)).size();
        if (degree < 3) continue;
        // The radius is the distance Setback uses at this node. Three arms make a Stop, four or
        // more a TrafficLight, counted after the stubs are gone.
        map.junctions.push_back({g.nodes[n], g.nodeWidth[n] / 2.f + kJunctionClearance,
                                 degree >= 4 ? MapJunctionType::TrafficLight : MapJunctionType::Stop});
    }
}

}  // namespace smk::LaneNetwork
