package org.kidsgame.probe;

// What the bridge's backend must carry besides the game's own calls: strings both ways, numbers,
// nulls and exceptions.
public class Probe {
    private static String last = "";

    public static String echo(String s) { last = s; return s; }
    public static int units(String s) { return s.length(); }
    public static int codePoint(String s, int index) { return s.codePointAt(index); }
    public static String lastArgument() { return last; }
    public static String nothing() { return null; }
    public static int add(int a, int b) { return a + b; }
    public static String describe(int i, long j, float f, double d, boolean z) {
        return i + " " + j + " " + f + " " + d + " " + z;
    }
    public static String fromUnits(int a, int b) { return new String(new char[] {(char) a, (char) b}); }
    public static void fail() { throw new IllegalStateException("probe failure"); }
    public static String failString() { throw new IllegalStateException("probe failure"); }
}
