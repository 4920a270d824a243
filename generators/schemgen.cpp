// Draws the twelve schematic drawings resources/schem/<base name>.svg from
// one description of the circuit blocks, so that the variants share every
// coordinate of the blocks they have in common.
//
//   norix_schemgen OUTPUT_FOLDER
//
// The framed sheet is 1500 x 960 drawing units (wires on a 10-unit grid),
// 260 mm x 166.4 mm, with a blank margin of 50 units left and right: the
// viewer prints the drawing 400 twips left of the printable area, and the
// margin keeps the frame on the paper. That prints at its own size on a
// landscape A4 page and at two thirds of it on a portrait one. The output depends on nothing but
// this file, so regenerating gives the same bytes on every machine.
//
// Every part carries the reference the component list prints; a text that is
// a reference has class "ref", so tests can read the references back. The
// generator refuses to write a drawing whose references differ from the
// component list of its variant.

#include "catalogue.h"
#include "replacefile.h"
#include "schematicparts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int SheetWidth = 1500;
constexpr int SideMargin = 50;
constexpr int SheetHeight = 960;
constexpr int RefFontSize = 17;
constexpr int ValueFontSize = 15;

struct Pt {
    int x;
    int y;
};

// Numbers with at most one decimal, written the same way everywhere.
std::string num(double v) {
    const long tenths = std::lround(v * 10.0);
    char buffer[32];
    if (tenths % 10 == 0)
        std::snprintf(buffer, sizeof buffer, "%ld", tenths / 10);
    else
        std::snprintf(buffer, sizeof buffer, "%s%ld.%ld", tenths < 0 ? "-" : "",
                      std::labs(tenths) / 10, std::labs(tenths) % 10);
    return buffer;
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

enum class Anchor { Start, Middle, End };

// Where a part's reference and value stand relative to the part's body.
enum class Side { Left, Right, Above, Below };

class Sheet {
public:
    void wire(std::initializer_list<Pt> points) {
        std::string d;
        for (const Pt& p : points)
            d += (d.empty() ? "" : " ") + num(p.x) + "," + num(p.y);
        body_ << "<polyline points=\"" << d << "\"/>\n";
    }
    void dot(Pt p) {
        body_ << "<circle cx=\"" << p.x << "\" cy=\"" << p.y << "\" r=\"4.5\" fill=\"#000\"/>\n";
    }
    void terminal(Pt p) {
        body_ << "<circle cx=\"" << p.x << "\" cy=\"" << p.y << "\" r=\"6\" fill=\"#fff\"/>\n";
    }
    void raw(const std::string& svg) { body_ << svg << "\n"; }
    // Plain labels with presentation attributes only: the printed pages set
    // labels of this form as text (print/drawingpicture.h); a tspan or a
    // style attribute would leave them to Qt SVG's letter outlines.
    void text(double x, double y, const std::string& text, Anchor anchor, int size,
              bool bold = false, const char* cls = nullptr) {
        body_ << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\"";
        if (cls)
            body_ << " class=\"" << cls << "\"";
        if (anchor == Anchor::Middle)
            body_ << " text-anchor=\"middle\"";
        else if (anchor == Anchor::End)
            body_ << " text-anchor=\"end\"";
        body_ << " font-size=\"" << size << "\"";
        if (bold)
            body_ << " font-weight=\"bold\"";
        body_ << " stroke=\"none\" fill=\"#000\">" << escape(text) << "</text>\n";
    }

    // A part's reference: bold, and marked so that it can be read back.
    void reference(double x, double y, const std::string& ref, Anchor anchor) {
        if (!refs_.insert(ref).second)
            throw std::runtime_error("schemgen: " + ref + " drawn twice");
        text(x, y, ref, anchor, RefFontSize, true, "ref");
    }

    // Reference (bold) and value beside a part whose body is centred on `c`;
    // `reach` is how far the body extends from its centre towards the label.
    void label(Pt c, int reach, Side side, const std::string& ref, const std::string& value) {
        const int gap = 8;
        switch (side) {
        case Side::Right:
            reference(c.x + reach + gap, c.y - 3, ref, Anchor::Start);
            if (!value.empty())
                text(c.x + reach + gap, c.y + 16, value, Anchor::Start, ValueFontSize);
            break;
        case Side::Left:
            reference(c.x - reach - gap, c.y - 3, ref, Anchor::End);
            if (!value.empty())
                text(c.x - reach - gap, c.y + 16, value, Anchor::End, ValueFontSize);
            break;
        case Side::Above:
            reference(c.x, c.y - reach - gap - (value.empty() ? 0 : 17), ref, Anchor::Middle);
            if (!value.empty())
                text(c.x, c.y - reach - gap, value, Anchor::Middle, ValueFontSize);
            break;
        case Side::Below:
            reference(c.x, c.y + reach + gap + 13, ref, Anchor::Middle);
            if (!value.empty())
                text(c.x, c.y + reach + gap + 30, value, Anchor::Middle, ValueFontSize);
            break;
        }
    }

    // A two-terminal part between two points on one grid line: leads from
    // each point to the body, the body drawn by `symbol` along +x around the
    // origin (the part's centre), then turned into place.
    template <typename Symbol> Pt twoTerminal(Pt a, Pt b, int bodyHalf, Symbol symbol) {
        const Pt c{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / 3.14159265358979;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        body_ << "<g transform=\"translate(" << c.x << "," << c.y << ")";
        if (std::lround(angle) != 0)
            body_ << " rotate(" << num(angle) << ")";
        body_ << "\">\n";
        if (length / 2 > bodyHalf) {
            body_ << "<line x1=\"" << num(-length / 2) << "\" y1=\"0\" x2=\"" << -bodyHalf
                  << "\" y2=\"0\"/>\n";
            body_ << "<line x1=\"" << bodyHalf << "\" y1=\"0\" x2=\"" << num(length / 2)
                  << "\" y2=\"0\"/>\n";
        }
        symbol(body_);
        body_ << "</g>\n";
        return c;
    }

    std::string svg(const std::string& title) const {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\""
            << " width=\"" << num(260.0 * (SheetWidth + 2 * SideMargin) / SheetWidth)
            << "mm\" height=\"166.4mm\" viewBox=\"" << -SideMargin << " 0 "
            << SheetWidth + 2 * SideMargin << " " << SheetHeight << "\">\n"
            << "<title>" << escape(title) << "</title>\n"
            << "<rect x=\"" << -SideMargin << "\" y=\"0\" width=\"" << SheetWidth + 2 * SideMargin
            << "\" height=\"" << SheetHeight << "\" fill=\"#fff\" stroke=\"none\"/>\n"
            << "<rect x=\"6\" y=\"6\" width=\"" << SheetWidth - 12 << "\" height=\""
            << SheetHeight - 12 << "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"/>\n"
            << "<g fill=\"none\" stroke=\"#000\" stroke-width=\"2\" stroke-linecap=\"round\""
            << " stroke-linejoin=\"round\" font-family=\"sans-serif\">\n"
            << body_.str() << "</g>\n</svg>\n";
        return out.str();
    }

    const std::set<std::string>& references() const { return refs_; }

private:
    std::ostringstream body_;
    std::set<std::string> refs_;
};

// ---- Symbols, drawn along +x around the origin -------------------------------

void resistorBody(std::ostream& o) {
    o << "<polyline points=\"-18,0 -15,-8 -9,8 -3,-8 3,8 9,-8 15,8 18,0\"/>\n";
}

void ntcBody(std::ostream& o) {
    resistorBody(o);
    o << "<polyline points=\"-26,14 -16,14 16,-14\"/>\n";
}

void fuseBody(std::ostream& o) {
    o << "<rect x=\"-20\" y=\"-8\" width=\"40\" height=\"16\"/>\n"
      << "<line x1=\"-20\" y1=\"0\" x2=\"20\" y2=\"0\"/>\n";
}

void capacitorBody(std::ostream& o) {
    o << "<line x1=\"-5\" y1=\"-16\" x2=\"-5\" y2=\"16\"/>\n"
      << "<line x1=\"5\" y1=\"-16\" x2=\"5\" y2=\"16\"/>\n";
}

// Electrolytic: the straight plate is the + plate, at the start of the part.
void electrolyticBody(std::ostream& o, int plusSide) {
    o << "<line x1=\"-5\" y1=\"-16\" x2=\"-5\" y2=\"16\"/>\n"
      << "<path d=\"M 9,-16 Q 3,0 9,16\"/>\n"
      << "<line x1=\"5\" y1=\"0\" x2=\"6\" y2=\"0\"/>\n";
    const int y = 12 * plusSide;
    o << "<line x1=\"-17\" y1=\"" << y << "\" x2=\"-11\" y2=\"" << y << "\"/>\n"
      << "<line x1=\"-14\" y1=\"" << y - 3 << "\" x2=\"-14\" y2=\"" << y + 3 << "\"/>\n";
}

// Anode at -x, cathode at +x.
void diodeBody(std::ostream& o) {
    o << "<polygon points=\"-10,-11 -10,11 10,0\" fill=\"#000\"/>\n"
      << "<line x1=\"10\" y1=\"-11\" x2=\"10\" y2=\"11\"/>\n";
}

void zenerBody(std::ostream& o) {
    o << "<polygon points=\"-10,-11 -10,11 10,0\" fill=\"#000\"/>\n"
      << "<polyline points=\"5,-14 10,-11 10,11 15,14\"/>\n";
}

// An inductor of `turns` half circles of diameter 14, bulging towards -y
// (side -1) or +y (side 1).
void coilBody(std::ostream& o, int turns, int side) {
    const int half = 7 * turns;
    o << "<path d=\"M " << -half << ",0";
    for (int i = 0; i < turns; ++i)
        o << " a 7,7 0 0," << (side < 0 ? 1 : 0) << " 14,0";
    o << "\"/>\n";
}

void groundPrimary(Sheet& s, Pt p) {
    s.wire({p, {p.x, p.y + 12}});
    std::ostringstream o;
    o << "<line x1=\"" << p.x - 14 << "\" y1=\"" << p.y + 12 << "\" x2=\"" << p.x + 14 << "\" y2=\""
      << p.y + 12 << "\"/>\n"
      << "<line x1=\"" << p.x - 9 << "\" y1=\"" << p.y + 18 << "\" x2=\"" << p.x + 9 << "\" y2=\""
      << p.y + 18 << "\"/>\n"
      << "<line x1=\"" << p.x - 4 << "\" y1=\"" << p.y + 24 << "\" x2=\"" << p.x + 4 << "\" y2=\""
      << p.y + 24 << "\"/>";
    s.raw(o.str());
}

// The output side's return: an open triangle, so the two sides of the
// isolation barrier never look connected.
void groundSecondary(Sheet& s, Pt p) {
    s.wire({p, {p.x, p.y + 12}});
    std::ostringstream o;
    o << "<polygon points=\"" << p.x - 13 << "," << p.y + 12 << " " << p.x + 13 << "," << p.y + 12
      << " " << p.x << "," << p.y + 26 << "\"/>";
    s.raw(o.str());
}

// A supply flag: the net "+Vout" of the output, used to feed the regulation.
void supplyFlag(Sheet& s, Pt p, const std::string& name) {
    s.wire({p, {p.x, p.y - 14}});
    s.wire({{p.x - 12, p.y - 14}, {p.x + 12, p.y - 14}});
    s.text(p.x, p.y - 22, name, Anchor::Middle, ValueFontSize, true);
}

// Part helpers: place, draw, label. `side` puts the texts; values marked "*"
// are computed by the design and printed in the component list.
void resistor(Sheet& s, Pt a, Pt b, const std::string& ref, const std::string& value, Side side) {
    const Pt c = s.twoTerminal(a, b, 18, resistorBody);
    s.label(c, 12, side, ref, value);
}

void capacitor(Sheet& s, Pt a, Pt b, const std::string& ref, const std::string& value, Side side) {
    const Pt c = s.twoTerminal(a, b, 5, capacitorBody);
    s.label(c, 18, side, ref, value);
}

void electrolytic(Sheet& s, Pt a, Pt b, const std::string& ref, const std::string& value,
                  Side side) {
    // The + mark goes to the side away from the label.
    const bool vertical = a.x == b.x;
    int plusSide = 1;
    if (vertical)
        plusSide = (side == Side::Right) == (b.y > a.y) ? 1 : -1;
    const Pt c = s.twoTerminal(a, b, 9, [&](std::ostream& o) { electrolyticBody(o, plusSide); });
    s.label(c, 18, side, ref, value);
}

void diode(Sheet& s, Pt anode, Pt cathode, const std::string& ref, const std::string& value,
           Side side) {
    const Pt c = s.twoTerminal(anode, cathode, 10, diodeBody);
    s.label(c, 13, side, ref, value);
}

void zener(Sheet& s, Pt anode, Pt cathode, const std::string& ref, const std::string& value,
           Side side) {
    const Pt c = s.twoTerminal(anode, cathode, 10, zenerBody);
    s.label(c, 15, side, ref, value);
}

// ---- The circuit ---------------------------------------------------------------

struct Variant {
    int number;
    norix::Device device;
    bool zener;
    norix::Regulation regulation;
    bool pot1;
};

// Coordinates shared by the blocks.
constexpr int RailY = 100;       // rectified DC bus
constexpr int LineY = 190;       // mains L
constexpr int NeutralY = 310;    // mains N
constexpr int DrainY = 330;      // drain node
constexpr int PrimaryX = 1060;   // primary and auxiliary windings
constexpr int CoreX = 1095;      // centre of the core, the isolation barrier below it
constexpr int SecondaryX = 1130; // secondary winding
constexpr int OutputY = 100;     // output rail
constexpr int ReturnY = 280;     // output return
constexpr int BoxLeft = 720, BoxRight = 880, BoxTop = 420, BoxBottom = 540;
constexpr int CompY = 620; // compensation node
constexpr int OptoLeft = 1030, OptoRight = 1280, OptoTop = 660, OptoBottom = 780;

void mainsInput(Sheet& s) {
    s.text(20, LineY - 70, "AC mains", Anchor::Start, ValueFontSize, true);
    s.terminal({40, LineY});
    s.terminal({40, NeutralY});
    s.text(28, LineY + 6, "L", Anchor::End, RefFontSize);
    s.text(28, NeutralY + 6, "N", Anchor::End, RefFontSize);

    const Pt f1 = s.twoTerminal({46, LineY}, {150, LineY}, 20, fuseBody);
    s.label(f1, 8, Side::Above, "F1", "2 A 250 VAC");
    const Pt r1 = s.twoTerminal({150, LineY}, {240, LineY}, 18, ntcBody);
    s.label(r1, 14, Side::Above, "R1", "22 Ω NTC");
    s.text(r1.x + 24, LineY + 26, "-t°", Anchor::Start, 13);
    s.wire({{240, LineY}, {290, LineY}});
    s.wire({{46, NeutralY}, {290, NeutralY}});
    s.dot({270, LineY});
    s.dot({270, NeutralY});
    capacitor(s, {270, LineY}, {270, NeutralY}, "C1", "0.1 µF 400 VAC", Side::Left);

    // Common-mode choke: one winding in each line, the core between them,
    // the dots on the same end.
    const int chokeX = 340;
    s.twoTerminal({290, LineY}, {390, LineY}, 28, [](std::ostream& o) { coilBody(o, 4, -1); });
    s.twoTerminal({290, NeutralY}, {390, NeutralY}, 28, [](std::ostream& o) { coilBody(o, 4, 1); });
    s.wire({{chokeX - 30, LineY + 10}, {chokeX + 30, LineY + 10}});
    s.wire({{chokeX - 30, NeutralY - 10}, {chokeX + 30, NeutralY - 10}});
    s.dot({chokeX - 38, LineY - 16});
    s.dot({chokeX - 38, NeutralY + 16});
    s.reference(chokeX, 246, "L1", Anchor::Middle);
    s.text(chokeX, 265, "RN114-2/02", Anchor::Middle, ValueFontSize);
}

void bridgeAndBulk(Sheet& s) {
    const Pt c{480, 250};
    const int r = 50;
    const Pt top{c.x, c.y - r}, bottom{c.x, c.y + r}, left{c.x - r, c.y}, right{c.x + r, c.y};
    s.wire({{390, LineY}, {c.x, LineY}, top});
    s.wire({{390, NeutralY}, {c.x, NeutralY}, bottom});
    s.wire({top, right, bottom, left, top});
    // The four diodes conduct from the minus corner (left) to the plus corner (right).
    auto edgeDiode = [&](Pt from, Pt to) {
        std::ostringstream o;
        const double angle = std::atan2(to.y - from.y, to.x - from.x) * 180.0 / 3.14159265358979;
        o << "<g transform=\"translate(" << (from.x + to.x) / 2 << "," << (from.y + to.y) / 2
          << ") rotate(" << num(angle) << ")\">\n"
          << "<polygon points=\"-7,-8 -7,8 7,0\" fill=\"#000\"/>\n"
          << "<line x1=\"7\" y1=\"-8\" x2=\"7\" y2=\"8\"/>\n</g>";
        s.raw(o.str());
    };
    edgeDiode(left, top);
    edgeDiode(top, right);
    edgeDiode(left, bottom);
    edgeDiode(bottom, right);
    s.text(right.x + 4, right.y - 10, "+", Anchor::Start, RefFontSize, true);
    s.text(left.x - 6, left.y - 10, "−", Anchor::End, RefFontSize, true);
    s.label({right.x, bottom.y - 10}, 4, Side::Right, "BR1", "400 V 1 A");

    s.wire({left, {410, c.y}, {410, 400}});
    groundPrimary(s, {410, 400});
    s.wire({right, {560, c.y}, {560, RailY}, {PrimaryX, RailY}});

    s.dot({640, RailY});
    electrolytic(s, {640, RailY}, {640, 260}, "C2", "* µF", Side::Left);
    groundPrimary(s, {640, 260});
}

// The drain clamp across the primary: D1 into C10 // Rx (RCD snubber) or
// into the Zener D4, back to the DC bus.
void clamp(Sheet& s, const Variant& v) {
    const int clampX = 780;
    const int kY = 220;
    if (v.zener) {
        s.dot({clampX, RailY});
        zener(s, {clampX, RailY}, {clampX, kY}, "D4", "* V Zener", Side::Right);
    } else {
        s.dot({740, RailY});
        s.dot({820, RailY});
        capacitor(s, {740, RailY}, {740, kY}, "C10", "* nF", Side::Left);
        resistor(s, {820, RailY}, {820, kY}, "Rx", "* kΩ", Side::Right);
        s.wire({{740, kY}, {820, kY}});
        s.dot({clampX, kY});
    }
    diode(s, {clampX, DrainY}, {clampX, kY}, "D1", "BYT11-600", Side::Right);
    s.wire({{clampX, DrainY}, {PrimaryX, DrainY}});
    s.dot({clampX, DrainY});
}

// Flyback transformer: primary from the bus to the drain, auxiliary winding
// on the primary side, secondary to the output. The dots are the winding
// starts; primary and secondary are in opposite phase.
void transformer(Sheet& s) {
    // Primary: top at the bus, bottom at the drain.
    s.wire({{PrimaryX, RailY}, {PrimaryX, 130}});
    s.twoTerminal({PrimaryX, 130}, {PrimaryX, 250}, 42, [](std::ostream& o) { coilBody(o, 6, 1); });
    s.wire({{PrimaryX, 250}, {PrimaryX, DrainY}});
    s.dot({PrimaryX + 16, 136});
    s.text(PrimaryX - 14, 196, "Np", Anchor::End, ValueFontSize);

    // Auxiliary: the rectifier end at the top, the dotted end to the primary return.
    s.twoTerminal({PrimaryX, 440}, {PrimaryX, 500}, 21, [](std::ostream& o) { coilBody(o, 3, 1); });
    s.dot({PrimaryX + 16, 496});
    s.text(PrimaryX - 14, 476, "Na", Anchor::End, ValueFontSize);
    s.wire({{PrimaryX, 500}, {PrimaryX, 520}});
    groundPrimary(s, {PrimaryX, 520});

    // Secondary: the dot at the return end, the undotted end into D2.
    s.twoTerminal({SecondaryX, 130}, {SecondaryX, 250}, 42,
                  [](std::ostream& o) { coilBody(o, 6, -1); });
    s.dot({SecondaryX - 16, 244});
    s.text(SecondaryX + 14, 196, "Ns", Anchor::Start, ValueFontSize);

    s.wire({{CoreX - 5, 120}, {CoreX - 5, 510}});
    s.wire({{CoreX + 5, 120}, {CoreX + 5, 510}});
    s.label({CoreX, 110}, 0, Side::Above, "TR1", "");
}

void output(Sheet& s, const Variant& v) {
    (void)v;
    s.wire({{SecondaryX, 130}, {SecondaryX, OutputY}});
    diode(s, {SecondaryX, OutputY}, {1240, OutputY}, "D2", "*", Side::Above);
    s.wire({{1240, OutputY}, {1280, OutputY}});
    s.dot({1280, OutputY});
    electrolytic(s, {1280, OutputY}, {1280, ReturnY}, "C7", "* µF", Side::Right);
    s.twoTerminal({1280, OutputY}, {1390, OutputY}, 28,
                  [](std::ostream& o) { coilBody(o, 4, -1); });
    s.label({1335, OutputY}, 10, Side::Above, "L2", "* µH");
    s.dot({1400, OutputY});
    s.wire({{1390, OutputY}, {1444, OutputY}});
    electrolytic(s, {1400, OutputY}, {1400, ReturnY}, "C8", "* µF", Side::Right);
    s.wire({{SecondaryX, 250}, {SecondaryX, ReturnY}, {1444, ReturnY}});
    s.dot({1280, ReturnY});
    s.dot({1400, ReturnY});
    s.terminal({1450, OutputY});
    s.terminal({1450, ReturnY});
    s.text(1450, OutputY + 30, "+Vout", Anchor::Middle, ValueFontSize, true);
    s.text(1450, ReturnY - 16, "0 V", Anchor::Middle, ValueFontSize, true);
    s.dot({1200, ReturnY});
    groundSecondary(s, {1200, ReturnY});
}

// The Norix switcher: drain, source, supply, oscillator and compensation pins.
void switcher(Sheet& s, const Variant& v) {
    std::ostringstream o;
    o << "<rect x=\"" << BoxLeft << "\" y=\"" << BoxTop << "\" width=\"" << BoxRight - BoxLeft
      << "\" height=\"" << BoxBottom - BoxTop << "\" stroke-width=\"2.5\"/>";
    s.raw(o.str());
    s.text((BoxLeft + BoxRight) / 2, 486,
           v.device == norix::Device::Norix50 ? "Norix50" : "Norix100", Anchor::Middle, RefFontSize,
           true);
    const int pin = 13;
    // D on top, under the drain node.
    s.wire({{840, DrainY}, {840, BoxTop}});
    s.dot({840, DrainY});
    s.text(840, BoxTop + 20, "D", Anchor::Middle, pin);
    // VCC on the right.
    s.text(BoxRight - 6, 454, "VCC", Anchor::End, pin);
    // OSC on the left.
    s.text(BoxLeft + 6, 514, "OSC", Anchor::Start, pin);
    // S and COMP on the bottom.
    s.text(750, BoxBottom - 8, "S", Anchor::Middle, pin);
    s.text(850, BoxBottom - 8, "COMP", Anchor::Middle, pin);
    s.wire({{750, BoxBottom}, {750, 570}});
    groundPrimary(s, {750, 570});
}

// Auxiliary supply: winding, R4, D3 into C3 at the VCC pin.
void auxiliarySupply(Sheet& s) {
    const int y = 440;
    s.wire({{BoxRight, 450}, {920, 450}, {920, y}});
    s.dot({920, y});
    diode(s, {990, y}, {920, y}, "D3", "1N4448", Side::Above);
    resistor(s, {PrimaryX, y}, {990, y}, "R4", "10 Ω", Side::Above);
    electrolytic(s, {920, y}, {920, 580}, "C3", "47 µF 16 V", Side::Right);
    groundPrimary(s, {920, 580});
}

// Oscillator: R2 and C4 from the OSC pin to the primary return.
void oscillator(Sheet& s) {
    const int y = 510;
    s.wire({{BoxLeft, y}, {600, y}});
    s.dot({680, y});
    resistor(s, {680, y}, {680, 640}, "R2", "* kΩ", Side::Right);
    groundPrimary(s, {680, 640});
    capacitor(s, {600, y}, {600, 640}, "C4", "* nF", Side::Left);
    groundPrimary(s, {600, 640});
}

// Compensation at the COMP pin: C5, and R3 in series with C6.
void compensation(Sheet& s, const Variant& v) {
    s.wire({{850, BoxBottom}, {850, CompY}});
    s.dot({850, CompY});
    capacitor(s, {850, CompY}, {850, 720}, "C5", "* nF", Side::Right);
    groundPrimary(s, {850, 720});
    s.wire({{850, CompY}, {780, CompY}});
    resistor(s, {780, CompY}, {780, 700}, "R3", "* kΩ", Side::Left);
    capacitor(s, {780, 700}, {780, 790}, "C6", "* nF", Side::Left);
    groundPrimary(s, {780, 790});
    if (v.regulation == norix::Regulation::Secondary)
        s.wire({{850, CompY}, {1050, CompY}, {1050, 690}});
}

// The optocoupler ISO1 across the barrier: the transistor pulls the COMP node
// towards the primary return, the LED is driven from the output side.
void optocoupler(Sheet& s) {
    std::ostringstream o;
    o << "<rect x=\"" << OptoLeft << "\" y=\"" << OptoTop << "\" width=\"" << OptoRight - OptoLeft
      << "\" height=\"" << OptoBottom - OptoTop
      << "\" stroke-width=\"1.5\" stroke-dasharray=\"6,4\"/>\n";
    // Phototransistor: base bar at x 1070, collector up, emitter down with its arrow.
    o << "<line x1=\"1070\" y1=\"700\" x2=\"1070\" y2=\"740\" stroke-width=\"3\"/>\n"
      << "<polyline points=\"1050,690 1050,700 1070,710\"/>\n"
      << "<polyline points=\"1070,730 1050,740 1050,800\"/>\n"
      // The emitter arrow points out of the transistor, along the emitter lead.
      << "<g transform=\"translate(1054,738) rotate(153.4)\">"
      << "<polygon points=\"0,0 -11,-5 -11,5\" fill=\"#000\"/></g>\n";
    // Light from the LED to the transistor.
    o << "<polyline points=\"1170,708 1090,708\"/>\n"
      << "<polygon points=\"1086,708 1096,703 1096,713\" fill=\"#000\"/>\n"
      << "<polyline points=\"1170,732 1090,732\"/>\n"
      << "<polygon points=\"1086,732 1096,727 1096,737\" fill=\"#000\"/>";
    s.raw(o.str());
    groundPrimary(s, {1050, 800});
    // LED, anode up, cathode down.
    s.twoTerminal({1200, 680}, {1200, 760}, 10, diodeBody);
    s.label({OptoRight, OptoTop + 25}, 0, Side::Left, "ISO1", "4N25");
}

// Secondary regulation with the TL431: R6 feeds the LED, R8 biases the
// TL431, R7/R5 divide the output into its reference, Cx closes the integrator.
void tl431Feedback(Sheet& s) {
    const int ledX = 1200, biasX = 1310, dividerX = 1390;
    supplyFlag(s, {ledX, 400}, "+Vout");
    resistor(s, {ledX, 400}, {ledX, 520}, "R6", "* Ω", Side::Left);
    s.wire({{ledX, 520}, {ledX, 680}});
    s.dot({ledX, 560});
    s.wire({{ledX, 560}, {biasX, 560}});
    resistor(s, {biasX, 560}, {biasX, 760}, "R8", "* kΩ", Side::Right);
    s.wire({{biasX, 760}, {biasX, 840}, {ledX, 840}, {ledX, 760}});
    s.dot({ledX, 840});
    s.dot({biasX, 800});

    // TL431: cathode at the top, anode to the return, reference from the right.
    const int tlX = ledX;
    s.wire({{tlX, 840}, {tlX, 860}});
    std::ostringstream o;
    o << "<polygon points=\"" << tlX - 12 << ",890 " << tlX + 12 << ",890 " << tlX
      << ",870\" fill=\"#000\"/>\n"
      << "<polyline points=\"" << tlX - 16 << ",874 " << tlX - 12 << ",870 " << tlX + 12
      << ",870\"/>\n"
      << "<line x1=\"" << tlX << "\" y1=\"860\" x2=\"" << tlX << "\" y2=\"870\"/>\n"
      << "<line x1=\"" << tlX << "\" y1=\"890\" x2=\"" << tlX << "\" y2=\"900\"/>\n"
      << "<line x1=\"" << tlX + 6 << "\" y1=\"880\" x2=\"" << dividerX << "\" y2=\"880\"/>";
    s.raw(o.str());
    s.label({tlX + 12, 908}, 0, Side::Right, "IC2", "TL431");
    groundSecondary(s, {tlX, 900});

    // Cx from the cathode to the reference: with R7 the integrator of the loop.
    capacitor(s, {biasX, 800}, {dividerX, 800}, "Cx", "* nF", Side::Above);
    supplyFlag(s, {dividerX, 400}, "+Vout");
    resistor(s, {dividerX, 400}, {dividerX, 720}, "R7", "* kΩ", Side::Right);
    s.wire({{dividerX, 720}, {dividerX, 880}});
    s.dot({dividerX, 880});
    s.dot({dividerX, 800});
    resistor(s, {dividerX, 880}, {1460, 880}, "R5", "4.7 kΩ", Side::Above);
    s.wire({{1460, 880}, {1460, 890}});
    groundSecondary(s, {1460, 890});
}

// Secondary regulation with POT1: the LED is fed through the trimmer into the
// Zener Dx, which sets the output voltage.
void pot1Feedback(Sheet& s) {
    const int x = 1200;
    supplyFlag(s, {x, 440}, "+Vout");
    // Trimmer used as a variable resistor: its wiper tied to the upper end.
    const Pt c = s.twoTerminal({x, 440}, {x, 600}, 18, resistorBody);
    std::ostringstream o;
    o << "<polyline points=\"" << x + 30 << ",470 " << x + 30 << ",520 " << x + 14 << ",520\"/>\n"
      << "<polygon points=\"" << x + 10 << ",520 " << x + 20 << ",515 " << x + 20
      << ",525\" fill=\"#000\"/>\n"
      << "<line x1=\"" << x << "\" y1=\"470\" x2=\"" << x + 30 << "\" y2=\"470\"/>";
    s.raw(o.str());
    s.dot({x, 470});
    s.label({c.x, c.y}, 38, Side::Right, "POT1", "1 kΩ (set 600 Ω)");
    s.wire({{x, 600}, {x, 680}});
    s.wire({{x, 760}, {x, 800}});
    zener(s, {x, 880}, {x, 800}, "Dx", "* V Zener", Side::Right);
    groundSecondary(s, {x, 880});
}

void isolationCapacitor(Sheet& s) {
    // C9 between the primary return and the output return, across the barrier.
    // The barrier passes between the plates of C9.
    s.twoTerminal({CoreX - 60, 900}, {CoreX + 60, 900}, 5, capacitorBody);
    s.label({CoreX, 880}, 8, Side::Left, "C9", "");
    s.text(CoreX + 16, 877, "1 nF Y", Anchor::Start, ValueFontSize);
    groundPrimary(s, {CoreX - 60, 900});
    groundSecondary(s, {CoreX + 60, 900});
}

void barrier(Sheet& s) {
    s.raw("<line x1=\"" + std::to_string(CoreX) + "\" y1=\"560\" x2=\"" + std::to_string(CoreX) +
          "\" y2=\"" + std::to_string(SheetHeight - 10) +
          "\" stroke-width=\"1\" stroke-dasharray=\"10,6\"/>");
}

void titleBlock(Sheet& s, const Variant& v, const std::string& listText,
                const std::string& baseName) {
    s.raw("<rect x=\"20\" y=\"790\" width=\"560\" height=\"150\" stroke-width=\"1.5\"/>\n"
          "<line x1=\"20\" y1=\"830\" x2=\"580\" y2=\"830\" stroke-width=\"1\"/>");
    s.text(32, 818, listText, Anchor::Start, RefFontSize, true);
    const char* regulation = v.pot1 ? "secondary regulation, POT1 and Zener Dx"
                             : v.regulation == norix::Regulation::Secondary
                                 ? "secondary regulation, TL431 and optocoupler"
                                 : "primary regulation from the auxiliary winding";
    s.text(32, 856,
           std::string(v.device == norix::Device::Norix50 ? "Norix50" : "Norix100") + ", " +
               (v.zener ? "Zener clamp" : "RCD snubber") + ", " + regulation,
           Anchor::Start, ValueFontSize);
    s.text(32, 882, "* value from the design: see the Component Listing", Anchor::Start,
           ValueFontSize);
    s.text(32, 908, "TR1 windings: Np primary, Ns secondary, Na auxiliary; • winding start",
           Anchor::Start, ValueFontSize);
    s.text(32, 930, "Drawing " + baseName + "   Norix Design Software", Anchor::Start, 13);
}

std::string drawVariant(const Variant& v, const std::string& listText,
                        const std::string& baseName) {
    Sheet s;
    mainsInput(s);
    bridgeAndBulk(s);
    clamp(s, v);
    transformer(s);
    output(s, v);
    switcher(s, v);
    auxiliarySupply(s);
    oscillator(s);
    compensation(s, v);
    if (v.regulation == norix::Regulation::Secondary) {
        optocoupler(s);
        if (v.pot1)
            pot1Feedback(s);
        else
            tl431Feedback(s);
    }
    isolationCapacitor(s);
    barrier(s);
    titleBlock(s, v, listText, baseName);

    const auto expected = norix::SchematicReferences(v.number);
    const std::set<std::string> want(expected.begin(), expected.end());
    const std::set<std::string> drawn = s.references();
    if (want != drawn) {
        std::string message = "schemgen: " + baseName + " draws";
        for (const auto& r : drawn)
            message += " " + r;
        message += " but its component list has";
        for (const auto& r : want)
            message += " " + r;
        throw std::runtime_error(message);
    }
    return s.svg(listText);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: norix_schemgen OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    try {
        for (int number = 0; number < 12; ++number) {
            const auto regulation =
                number < 4 ? norix::Regulation::Primary : norix::Regulation::Secondary;
            const int listIndex = number < 4 ? number : number - 4;
            const std::string listText = norix::DeviceListEntries(regulation)[listIndex];
            const Variant v{number, norix::DeviceOf(listText), !norix::IsRcdClampText(listText),
                            regulation, number >= 8};
            const std::string baseName = norix::SchematicBaseName(number);
            const std::string svg = drawVariant(v, listText, baseName);
            const std::string path = folder + "/" + baseName + ".svg";
            if (const norix::ReplaceOutcome written = norix::ReplaceFileWith(path, svg);
                !written.ok()) {
                std::cerr << "schemgen: "
                          << norix::ReplaceFailureMessage("The drawing", path, written) << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
