// Reference streams for the serializer tests, made with the framework's own BinaryFormatter (mono).
//   mcs -out:NrbfFixture.exe FixtureGen.cs        (the assembly name is part of the stream)
//   mono NrbfFixture.exe write mono_fixture.bin   the fixture graph as the framework writes it
//   mono NrbfFixture.exe check fixture.bin        reads our writer's stream and compares it with the fixture
// The classes mirror tests/engine/serial/NrbfFixture.h field for field.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Vantrel.Preference {
[Serializable] public class PrefValue<T> { public T _value; }
}

namespace Fixture {
using Vantrel.Preference;

[Serializable] public enum Color { Red = 0, Green = 1, Blue = 7 }

[Serializable] public struct Point { public int x; public int y; }

[Serializable] public class Item {
    public int id; public string name; public Color color; public Point pos; public List<int> tags; public Item next;
}

[Serializable] public class Root {
    public long big; public int small; public uint unsignedValue; public bool flag; public float ratio;
    public double precise; public decimal money; public string text; public Color color; public Point point;
    public Item item; public Item sharedA; public Item sharedB; public Item missing; public List<Item> items;
    public List<int> numbers; public Stack<string> history; public Dictionary<string, int> counts;
    public Dictionary<int, Item> byId; public Dictionary<string, int> emptyCounts; public Dictionary<Color, int> byColor;
    public PrefValue<long> gold; public PrefValue<int> level; public PrefValue<string> nick; public PrefValue<bool> muted;
    public PrefValue<Color> sort; public int[] intArray; public string[] names; public Point[] points;
    public List<Point> pointList; public int lives = 3; private int hidden;
    public int Hidden { get { return hidden; } set { hidden = value; } }
}

public static class Gen {
    static Item MakeItem(int id, string name, Color color) {
        return new Item { id = id, name = name, color = color, tags = new List<int>() };
    }

    static Root MakeFixture() {
        var r = new Root();
        r.big = -9876543210123; r.small = -42; r.unsignedValue = 4000000000u; r.flag = true; r.ratio = 1.5f;
        r.precise = 0.1; r.money = 4.490m;
        var text = new StringBuilder();
        for (int i = 0; i < 12; i++) text.Append("h\u00e9llo \u2713 ");
        r.text = text.ToString();
        r.color = Color.Blue; r.point = new Point { x = 3, y = -4 };
        r.item = new Item { id = 5, name = "five", color = Color.Green, pos = new Point { x = 1, y = 2 },
                            tags = new List<int> { 7, 8, 9 } };
        r.sharedA = MakeItem(6, "six", Color.Blue); r.sharedA.next = MakeItem(60, "sixty", Color.Red);
        r.sharedB = r.sharedA;
        r.items = new List<Item> { r.sharedA, MakeItem(7, "five", Color.Red), null };
        r.numbers = new List<int> { 1, 2, 3, 4, 5 };
        r.history = new Stack<string>(); r.history.Push("bottom"); r.history.Push("middle"); r.history.Push("top");
        r.counts = new Dictionary<string, int> { { "a", 1 }, { "b", 2 }, { "c", 3 }, { "d", 4 } };
        r.byId = new Dictionary<int, Item> { { 6, r.sharedA }, { 8, MakeItem(8, "eight", Color.Green) } };
        r.emptyCounts = new Dictionary<string, int>();
        r.byColor = new Dictionary<Color, int> { { Color.Green, 3 }, { Color.Blue, 9 } };
        r.gold = new PrefValue<long> { _value = 500 }; r.level = new PrefValue<int> { _value = 12 };
        r.nick = new PrefValue<string> { _value = "Nick" }; r.muted = new PrefValue<bool> { _value = true };
        r.sort = new PrefValue<Color> { _value = Color.Green };
        r.intArray = new int[] { 10, -20, 30 }; r.names = new string[] { "x", "", "x" };
        r.points = new Point[] { new Point { x = 1, y = 1 }, new Point { x = 2, y = 2 } };
        r.pointList = new List<Point> { new Point { x = 5, y = 6 } };
        r.lives = 8; r.Hidden = 77;
        return r;
    }

    // A canonical text of the graph; objects are numbered on first sight so shared references show.
    static string Dump(Root r) {
        var ids = new ObjectIDGenerator();
        Func<Item, string> item = null;
        item = it => {
            if (it == null) return "null";
            bool first; long id = ids.GetId(it, out first);
            if (!first) return "#" + id;
            return "#" + id + "{" + it.id + "," + it.name + "," + it.color + "," + it.pos.x + "/" + it.pos.y + ",[" +
                   (it.tags == null ? "null" : string.Join(" ", it.tags)) + "]," + item(it.next) + "}";
        };
        var s = new StringBuilder();
        s.Append(r.big).Append('|').Append(r.small).Append('|').Append(r.unsignedValue).Append('|').Append(r.flag);
        s.Append('|').Append(r.ratio.ToString("R")).Append('|').Append(r.precise.ToString("R")).Append('|').Append(r.money);
        s.Append('|').Append(r.text).Append('|').Append(r.color).Append('|').Append(r.point.x + "/" + r.point.y);
        s.Append('|').Append(item(r.item)).Append('|').Append(item(r.sharedA)).Append('|').Append(item(r.sharedB));
        s.Append('|').Append(item(r.missing)).Append("|items:");
        foreach (var i in r.items) s.Append(item(i)).Append(' ');
        s.Append("|").Append(string.Join(" ", r.numbers)).Append("|stack:");
        foreach (var h in r.history) s.Append(h).Append(' ');
        s.Append("|counts:"); foreach (var kv in r.counts) s.Append(kv.Key + "=" + kv.Value + " ");
        s.Append("|byId:"); foreach (var kv in r.byId) s.Append(kv.Key + "=" + item(kv.Value) + " ");
        s.Append("|empty:" + r.emptyCounts.Count);
        s.Append("|byColor:"); foreach (var kv in r.byColor) s.Append(kv.Key + "=" + kv.Value + " ");
        s.Append('|').Append(r.gold._value).Append('|').Append(r.level._value).Append('|').Append(r.nick._value);
        s.Append('|').Append(r.muted._value).Append('|').Append(r.sort._value).Append('|').Append(string.Join(" ", r.intArray));
        s.Append("|names:"); foreach (var n in r.names) s.Append("<" + n + ">");
        s.Append("|points:"); foreach (var p in r.points) s.Append(p.x + "/" + p.y + " ");
        s.Append("|pointList:"); foreach (var p in r.pointList) s.Append(p.x + "/" + p.y + " ");
        s.Append('|').Append(r.lives).Append('|').Append(r.Hidden);
        return s.ToString();
    }

    public static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        if (args.Length == 2 && args[0] == "write") {
            using (var f = File.Create(args[1])) formatter.Serialize(f, MakeFixture());
            return 0;
        }
        if (args.Length == 2 && args[0] == "check") {
            Root read;
            using (var f = File.OpenRead(args[1])) read = (Root)formatter.Deserialize(f);
            string expected = Dump(MakeFixture()), actual = Dump(read);
            if (expected == actual) { Console.WriteLine("OK " + actual); return 0; }
            Console.WriteLine("MISMATCH\nexpected " + expected + "\nactual   " + actual);
            return 1;
        }
        Console.WriteLine("usage: NrbfFixture.exe write|check FILE");
        return 2;
    }
}
}
